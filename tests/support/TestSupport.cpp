// Test helpers: temporary folders and the bare-scene frame.
#include "support/TestSupport.h"

#include <fstream>
#include <random>
#include <sstream>

namespace bt::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("brasstide-test-" + std::to_string(rd()) + std::to_string(rd()));
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void BareScene::Frame() {
    clock.BeginFixedFrame(++frame, fps);
    scene.AwakePending();
    scene.StartPending();
    scene.Update();
    scene.RunScheduled();
    scene.GuiPass();
    scene.EndOfFrame();
}

App::Options TestAppOptions(const std::filesystem::path& dataDir) {
    App::Options o;
    o.dataDir = dataDir;
    o.assetsDir = std::filesystem::path(BT_SOURCE_DIR) / "assets";
    o.logToFile = false;
    return o;
}

}  // namespace bt::test
