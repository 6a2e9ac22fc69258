// The first frames the cache seed is made from: the loading screen, laid out for the screen size
// asked for (the backdrop spans the portrait layout scaled to the screen's height).
#include "apps/brasstide/SeedFrames.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace bt::runner {
namespace {

struct SeedScreen {
    const char* name;
    glm::ivec2 screen;
};

class SeedFramesTest : public ::testing::TestWithParam<SeedScreen> {};

TEST_P(SeedFramesTest, TheFirstFrameIsTheLoadingScreenAtThatSize) {
    test::TempDir dir;
    std::string error;
    const auto frames = FirstFrames(GetParam().screen, 1, dir / "data", &error);
    ASSERT_EQ(frames.size(), 1u) << error;
    const auto& items = frames[0];
    auto backdrop =
        std::find_if(items.begin(), items.end(), [](const UiDrawItem& i) { return i.picture == "loading_bg"; });
    ASSERT_NE(backdrop, items.end());
    // The 640x1136 layout scaled to the screen's height.
    EXPECT_NEAR(backdrop->rect.Width(), static_cast<float>(GetParam().screen.y) * 640.0f / 1136.0f, 0.5f);
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const UiDrawItem& i) { return i.picture == "start_logo"; }));
}

INSTANTIATE_TEST_SUITE_P(Screens, SeedFramesTest,
                         ::testing::Values(SeedScreen{"Portrait", {640, 1136}},
                                           SeedScreen{"LargePortrait", {1080, 1920}},
                                           SeedScreen{"Landscape", {1280, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::runner
