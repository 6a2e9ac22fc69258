// Runs the real brasstide binary for end-to-end tests and reads its state dump.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bt::test {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the binary with these arguments (no shell involved); stdout and stderr are captured.
RunResult RunGame(const std::vector<std::string>& args);
// The same, calling `watch` with the child's pid about four times a second while it runs.
RunResult RunGame(const std::vector<std::string>& args, const std::function<void(int pid)>& watch);
// Any program (found on PATH when the name has no slash), its first argument its name.
RunResult RunProgram(std::vector<std::string> argv, const std::function<void(int pid)>& watch = nullptr);
// The resident memory of a running process in kilobytes, or -1.
long ResidentKb(int pid);

// Runs headless with a script (written to dir/script.txt when given) and returns the dump.
struct HeadlessRun {
    RunResult result;
    nlohmann::json dump;
};
HeadlessRun RunHeadless(const std::filesystem::path& dir, const std::string& script,
                        std::vector<std::string> extraArgs = {});

// Counts log entries of a dump with exactly this text.
int LogCount(const nlohmann::json& dump, const std::string& text);
bool HasLog(const nlohmann::json& dump, const std::string& text);

}  // namespace bt::test
