// A hidden window for the drawing tests (header only), opened once per test process; the tests skip when there
// is no display or no OpenGL 3.3. Set BT_GUI_SHOTS to a folder to keep what the tests looked at.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/window/DesktopWindow.h"
#include "game/content/TableMaterials.h"
#include "support/TestSupport.h"

namespace bt::test {

inline constexpr glm::ivec2 kShotSize{360, 640};  // the portrait reference at a lighter size

class GuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    DesktopWindow& window() { return *window_; }
    static Log& windowLog() { return log_; }

    // Renders and returns the finished picture; the camera is sized to it first.
    gl::RgbaImage Shoot(const Scene& scene, const std::vector<UiDrawItem>& ui = {});
    // The picture's pixel under a world point, as the scene's main camera projects it.
    static glm::u8vec4 PixelAt(const gl::RgbaImage& image, const Scene& scene, glm::vec3 world);
    // The pixel at a screen point (origin bottom-left), averaged over a 3x3 patch.
    static glm::u8vec4 ScreenPixel(const gl::RgbaImage& image, glm::vec2 screen);
    void Keep(const gl::RgbaImage& image, const std::string& name) const;

    RenderStats lastStats;

private:
    static inline std::unique_ptr<DesktopWindow> window_;
    static inline std::string openError_;
    static inline Log log_;
};

// Colour tests on 8-bit pixels.
bool LooksGold(glm::u8vec4 c);  // bright warm metal: red over green over blue
bool LooksFelt(glm::u8vec4 c);  // the bed: teal (green and blue over red), not bright
bool LooksGrey(glm::u8vec4 c);
std::string Describe(glm::u8vec4 c);

inline void GuiTest::SetUpTestSuite() {
    if (window_) return;
    // Warnings from the renderer (a missing picture, an unknown material) show in the test output.
    static bool sinkAdded = false;
    if (!std::exchange(sinkAdded, true))
        log_.AddSink([](const LogEntry& e) {
            if (e.level != LogLevel::Info)
                std::fprintf(stderr, "[log %s] %s\n", LogLevelName(e.level).data(), e.text.c_str());
        });
    WindowOptions options;
    options.hidden = true;
    options.size = kShotSize;
    options.picturesFolder = std::filesystem::path(BT_SOURCE_DIR) / "assets" / "pictures";
    // Every machine draws the tests' pictures alike (Xvfb's llvmpipe would pick low on its own);
    // tests of the low level ask for it.
    options.quality = QualityChoice::High;
    window_ = DesktopWindow::Open(options, log_, &openError_);
    // Scenes drawn without an app are named by the game's materials.
    if (window_) window_->SetMaterials(game::TableMaterials());
}

inline void GuiTest::TearDownTestSuite() { window_.reset(); }

inline void GuiTest::SetUp() {
    if (!window_) GTEST_SKIP() << "no window: " << openError_;
    // A hidden window keeps its size, but some servers cap it at the screen: the tests work in
    // whatever pixels the drawable has.
}

inline gl::RgbaImage GuiTest::Shoot(const Scene& scene, const std::vector<UiDrawItem>& ui) {
    const glm::ivec2 size = window_->PixelSize();
    if (Camera* c = Camera::Main(scene)) c->SetScreenSize(size.x, size.y);
    lastStats = window_->Render(scene, ui);
    return window_->ReadPixels();
}

inline glm::u8vec4 GuiTest::ScreenPixel(const gl::RgbaImage& image, glm::vec2 screen) {
    const int cx = static_cast<int>(screen.x);
    const int cy = image.height - 1 - static_cast<int>(screen.y);
    glm::ivec4 sum(0);
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = cx + dx, y = cy + dy;
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            sum += glm::ivec4(image.At(x, y));
            ++n;
        }
    return n ? glm::u8vec4(sum / n) : glm::u8vec4(0);
}

inline glm::u8vec4 GuiTest::PixelAt(const gl::RgbaImage& image, const Scene& scene, glm::vec3 world) {
    const Camera* c = Camera::Main(scene);
    return ScreenPixel(image, glm::vec2(c->WorldToScreenPoint(world)));
}

inline void GuiTest::Keep(const gl::RgbaImage& image, const std::string& name) const {
    const char* folder = std::getenv("BT_GUI_SHOTS");
    if (!folder || !*folder) return;
    const std::string file = (std::filesystem::path(folder) / (name + ".png")).string();
    stbi_write_png(file.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4);
}

inline bool LooksGold(glm::u8vec4 c) { return c.r > 140 && c.r >= c.g && c.g > c.b && c.b < c.r * 0.7; }
inline bool LooksFelt(glm::u8vec4 c) { return std::min(c.g, c.b) > c.r + 15 && std::max(c.g, c.b) < 200; }
inline bool LooksGrey(glm::u8vec4 c) {
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 24 && hi > 40;
}

inline std::string Describe(glm::u8vec4 c) {
    std::ostringstream s;
    s << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
    return s.str();
}

}  // namespace bt::test
