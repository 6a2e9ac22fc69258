// The shared hidden window and pixel helpers.
#include "gui/support/GuiFixture.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <stb_image_write.h>

#include "engine/core/Scene.h"

namespace bt::test {

// One hidden window serves the tests through static members. Set-up opens it only while none
// exists, and a failed opening leaves its reason for the skip message. A test calls Shoot to size
// the camera, draw and read the picture back, then samples that picture and judges the colour with
// the Looks functions. Shoot comes before PixelAt, because the projection relies on the screen
// size it gives the camera.
std::unique_ptr<DesktopWindow> GuiTest::window_;
std::string GuiTest::openError_;
Log GuiTest::log_;

void GuiTest::SetUpTestSuite() {
    if (window_) return;
    // Warnings from the renderer (a missing picture, an unknown material) show in the test output.
    log_.AddSink([](const LogEntry& e) {
        if (e.level != LogLevel::Info) std::fprintf(stderr, "[log %s] %s\n", LogLevelName(e.level).data(), e.text.c_str());
    });
    WindowOptions options;
    options.hidden = true;
    options.size = kShotSize;
    options.picturesFolder = std::filesystem::path(BT_SOURCE_DIR) / "assets" / "pictures";
    window_ = DesktopWindow::Open(options, log_, &openError_);
}

void GuiTest::TearDownTestSuite() { window_.reset(); }

void GuiTest::SetUp() {
    if (!window_) GTEST_SKIP() << "no window: " << openError_;
    // A hidden window keeps its size, but some servers cap it at the screen: the tests work in
    // whatever pixels the drawable has.
}

gl::RgbaImage GuiTest::Shoot(const Scene& scene, const std::vector<UiDrawItem>& ui) {
    // The drawable may be smaller than kShotSize, so the camera takes the size actually drawn.
    const glm::ivec2 size = window_->PixelSize();
    if (Camera* c = Camera::Main(scene)) c->SetScreenSize(size.x, size.y);
    lastStats = window_->Render(scene, ui);
    return window_->ReadPixels();
}

glm::u8vec4 GuiTest::ScreenPixel(const gl::RgbaImage& image, glm::vec2 screen) {
    const int cx = static_cast<int>(screen.x);
    // Screen y counts up from the bottom and image rows count down from the top: in a 640 high
    // picture, y 0 is row 639.
    const int cy = image.height - 1 - static_cast<int>(screen.y);
    // Nine 8-bit values can reach 2295, so the sum needs wider integers.
    glm::ivec4 sum(0);
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = cx + dx, y = cy + dy;
            // Neighbours outside the picture are left out of the average, so a corner averages
            // four pixels.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            sum += glm::ivec4(image.At(x, y));
            ++n;
        }
    // A patch wholly outside the picture gives all zeros.
    return n ? glm::u8vec4(sum / n) : glm::u8vec4(0);
}

glm::u8vec4 GuiTest::PixelAt(const gl::RgbaImage& image, const Scene& scene, glm::vec3 world) {
    const Camera* c = Camera::Main(scene);
    // The scene must have a main camera.
    return ScreenPixel(image, glm::vec2(c->WorldToScreenPoint(world)));
}

void GuiTest::Keep(const gl::RgbaImage& image, const std::string& name) const {
    const char* folder = std::getenv("BT_GUI_SHOTS");
    if (!folder || !*folder) return;
    const std::string file = (std::filesystem::path(folder) / (name + ".png")).string();
    // Rows are packed, four bytes a pixel, hence the stride of width * 4.
    stbi_write_png(file.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4);
}

bool LooksGold(glm::u8vec4 c) { return c.r > 140 && c.r >= c.g && c.g > c.b && c.b < c.r * 0.7; }
bool LooksFelt(glm::u8vec4 c) { return c.g > c.r && c.g >= c.b && c.g < 200; }
// Channels within 23 of each other count as grey, but not near black: (120, 125, 130) passes and
// (30, 30, 30) fails.
bool LooksGrey(glm::u8vec4 c) {
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 24 && hi > 40;
}

std::string Describe(glm::u8vec4 c) {
    std::ostringstream s;
    // Without the casts the stream would print the 8-bit channels as characters.
    s << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
    return s.str();
}

}  // namespace bt::test
