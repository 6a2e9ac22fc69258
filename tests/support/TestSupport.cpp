// Test helpers: temporary folders and the bare scene.
#include "support/TestSupport.h"

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace bt::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("brasstide-test-" + std::to_string(rd()) + std::to_string(rd()));
        // create_directory returns false when the folder already exists, so a clash draws another
        // name. The destructor may delete the whole tree only because it was made here.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int EndedProcessId() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream flushes that the child inherited from the test
    // process.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<int>(child);
}

std::map<std::string, std::string> FolderState(const std::filesystem::path& folder) {
    std::map<std::string, std::string> state;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = e.path().lexically_relative(folder).string();
        if (e.is_directory()) {
            state[name] = "folder";
            continue;
        }
        // The time catches a file written again with the same content; a digest keeps a failing
        // test's message short.
        const std::string content = ReadFile(e.path());
        state[name] = std::to_string(content.size()) + " bytes, digest " +
                      std::to_string(std::hash<std::string>{}(content)) + ", written at " +
                      std::to_string(std::filesystem::last_write_time(e.path()).time_since_epoch().count());
    }
    return state;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string CaseName(std::string_view text) {
    // Plain ASCII ranges don't depend on the locale, and each byte of a non-ASCII character counts
    // as a separator.
    auto alnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (alnum(c)) {
            out += c;
            continue;
        }
        // The minus must not follow a letter or digit: "a -5" gives "a_minus5", but "3-5" gives
        // "3_5".
        bool startsNumber = c == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
                            (i == 0 || !alnum(text[i - 1]));
        if (!out.empty() && out.back() != '_') out += '_';
        if (startsNumber) out += "minus";
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    // Different texts can give one name, as "a b" and "a-b" both become "a_b".
    return out.empty() ? "empty" : out;
}

BareScene::BareScene() {
    scene.SetPhysics(&physics);
    loop.physics = &physics;
    loop.tweens = &tweens;
}

// Members go in reverse order, physics before scene, so the scene must drop its pointer first.
BareScene::~BareScene() { scene.SetPhysics(nullptr); }

void BareScene::Frame() {
    // The clock moves before the loop runs; the first frame is number 1.
    clock.BeginFixedFrame(++frame, fps);
    loop.Run();
}

App::Options TestAppOptions(const std::filesystem::path& dataDir) {
    App::Options o;
    o.dataDir = dataDir;
    o.assetsDir = std::filesystem::path(BT_SOURCE_DIR) / "assets";
    o.logToFile = false;
    return o;
}

}  // namespace bt::test
