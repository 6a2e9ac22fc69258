// Shared helpers for tests: temporary folders and a bare scene on a test clock.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/FrameLoop.h"

namespace bt::test {

// A fresh folder under the system temp dir, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
// An app for a test: writes into `dataDir`, reads the source tree's assets, keeps no log file.
App::Options TestAppOptions(const std::filesystem::path& dataDir);
void WriteFile(const std::filesystem::path& path, const std::string& text);
// A process id that surely runs no more: a child that has ended and been reaped.
int EndedProcessId();
// Everything under `folder`, by path inside it: each file's content and last write time, each
// subfolder as "folder". Two equal states mean that nothing there was made, removed or written.
std::map<std::string, std::string> FolderState(const std::filesystem::path& folder);

// A parameterised case's name made from readable text, stable from build to build: letters and
// digits are kept, every other run of characters becomes one "_" ("at 1 tap 3" -> "at_1_tap_3"),
// and a "-" that starts a number reads "minus" ("-5" -> "minus5").
std::string CaseName(std::string_view text);

// A scene without an app, with its own physics world and tweens: frames are advanced by hand and
// run the app's frame phases. A test with a GUI context gives it to `loop` (gui and input).
struct BareScene {
    Clock clock;
    Log log;
    Scene scene{clock, log};
    PhysicsWorld physics{scene};
    TweenManager tweens{scene};
    FrameLoop loop{scene};
    double fps = 60;
    uint64_t frame = 0;

    BareScene();
    ~BareScene();
    BareScene(const BareScene&) = delete;
    BareScene& operator=(const BareScene&) = delete;

    void Frame();  // the next frame at fps
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

}  // namespace bt::test
