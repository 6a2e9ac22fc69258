// A hidden window for the drawing tests, opened once per test process; the tests skip when there
// is no display or no OpenGL 3.3. Set BT_GUI_SHOTS to a folder to keep what the tests looked at.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/platform/window/DesktopWindow.h"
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

    gl::RenderStats lastStats;

private:
    static std::unique_ptr<DesktopWindow> window_;
    static std::string openError_;
    static Log log_;
};

// Colour tests on 8-bit pixels.
bool LooksGold(glm::u8vec4 c);   // bright warm metal: red over green over blue
bool LooksFelt(glm::u8vec4 c);   // the bed: green over red and blue, not bright
bool LooksGrey(glm::u8vec4 c);
std::string Describe(glm::u8vec4 c);

}  // namespace bt::test
