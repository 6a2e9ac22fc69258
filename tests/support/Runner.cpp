// posix_spawn keeps arguments apart from any shell; output goes through temporary files.
#include "support/Runner.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestSupport.h"

// Starts a program, waits for it to end and hands back its exit code and captured output.
// RunHeadless assembles the game's arguments and passes them to RunGame, which puts the binary's
// path in front and leaves the process work to RunProgram. The dump is read only after the child
// has ended, and the log helpers then search it.
extern char** environ;

namespace bt::test {

// A null watch becomes an empty function, which makes RunProgram block instead of polling.
RunResult RunGame(const std::vector<std::string>& args) { return RunGame(args, nullptr); }

long ResidentKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    // Reached when the process is gone, or has ended and no longer reports the line.
    return -1;
}

RunResult RunGame(const std::vector<std::string>& args, const std::function<void(int pid)>& watch) {
    std::vector<std::string> argv{BT_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, watch);
}

RunResult RunProgram(std::vector<std::string> argv, const std::function<void(int pid)>& watch) {
    TempDir tmp;
    auto outPath = tmp / "stdout.txt";
    auto errPath = tmp / "stderr.txt";
    // These pointers lead into argv's own strings, so argv must stay unchanged until the spawn.
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With files instead of pipes, a child that prints a lot cannot stall on a full pipe while the
    // parent waits.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A child that reads its input meets the end of file at once.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    RunResult result;
    // On failure exitCode keeps its initial -1.
    if (posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        result.err = "could not start " + argv[0];
        return result;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (watch) {
        // Zero means the child still runs. The call that ends the loop has also filled in status,
        // so no second wait follows, and until then the pid cannot pass to another process.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            watch(pid);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    } else {
        waitpid(pid, &status, 0);
    }
    // Death by a signal is reported as shells do it: signal 11 gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

HeadlessRun RunHeadless(const std::filesystem::path& dir, const std::string& script,
                        std::vector<std::string> extraArgs) {
    std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string(), "--dump-state",
                                  (dir / "dump.json").string()};
    if (!script.empty()) {
        WriteFile(dir / "script.txt", script);
        args.push_back("--script");
        args.push_back((dir / "script.txt").string());
    }
    bool hasSeed = false;
    for (auto& a : extraArgs) hasSeed = hasSeed || a == "--seed";
    // A fixed seed keeps runs repeatable unless the caller names one.
    if (!hasSeed) extraArgs.insert(extraArgs.end(), {"--seed", "7"});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    HeadlessRun run;
    run.result = RunGame(args);
    std::string text = ReadFile(dir / "dump.json");
    // Text that does not parse gives a discarded value instead of an exception, so callers can
    // test is_object.
    run.dump = nlohmann::json::parse(text, nullptr, false);
    return run;
}

int LogCount(const nlohmann::json& dump, const std::string& text) {
    int n = 0;
    // This also covers a discarded dump, which contains nothing and counts as 0.
    if (!dump.contains("log")) return 0;
    for (const auto& e : dump["log"])
        if (e.value("text", std::string()) == text) ++n;
    return n;
}

bool HasLog(const nlohmann::json& dump, const std::string& text) { return LogCount(dump, text) > 0; }

}  // namespace bt::test
