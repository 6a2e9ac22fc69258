// The real table in the real renderer: a fresh table seen through the scene's camera shows the
// felt, the plate and gold coins where they lie, and the HUD, at two window sizes.
#include <memory>

#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "game/menus/ButtonActionsScript.h"
#include "game/startup/Game.h"
#include "support/GuiFixture.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

// A game in `dir` at the window's size: its first scene loaded and past its loader (a second of
// it), then eleven frames of the fresh table, past the start screen, whose dim would hide the
// felt's colour (and without the intro that the button plays, which swings the camera). Null
// when the table never came.
std::unique_ptr<App> FreshTable(const std::filesystem::path& dir, glm::ivec2 size) {
    App::Options o = TestAppOptions(dir);
    o.seed = 7;
    o.screenWidth = size.x;
    o.screenHeight = size.y;
    auto app = std::make_unique<App>(o);
    game::RegisterScenes(*app);
    app->LoadSceneNow(game::kFirstScene);
    uint64_t f = 0;
    while (app->SceneName() != game::kMainScene && f < 300) app->FixedFrame(++f, 60);
    for (int i = 0; i < 11; ++i) app->FixedFrame(++f, 60);
    if (app->SceneName() != game::kMainScene) return nullptr;
    app->scene().FindObjectOfType<game::ButtonActionsScript>()->StartUIPanelButton();
    for (int i = 0; i < 3; ++i) app->FixedFrame(++f, 60);
    return app;
}

class FreshTableShot : public GuiTest, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(FreshTableShot, FeltPlateAndCoinsWhereTheCameraSeesThem) {
    window().Resize(GetParam());
    const glm::ivec2 size = window().PixelSize();
    TempDir dir;
    const std::unique_ptr<App> game = FreshTable(dir.path(), size);
    ASSERT_TRUE(game) << "the table never came";
    App& app = *game;

    window().Render(app);
    const gl::RgbaImage image = window().ReadPixels();
    Keep(image, "fresh_table_" + std::to_string(size.x) + "x" + std::to_string(size.y));
    const Scene& scene = app.scene();

    const auto felt =
        PixelAt(image, scene, {-7.3f, 0.0f, -4.0f});  // the bed beside the heap, clear of the side buttons
    EXPECT_TRUE(LooksFelt(felt)) << Describe(felt);
    const auto plate = PixelAt(image, scene, {0.0f, 1.5f, 5.6f});  // the plate's top, ahead of the tap zone
    EXPECT_TRUE(LooksGrey(plate)) << Describe(plate);
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) {  // the front row of the fresh heap
        const auto coin = PixelAt(image, scene, {x, 0.15f, -10.5f});
        EXPECT_TRUE(LooksGold(coin)) << "x " << x << ": " << Describe(coin);
    }
    // The purse plate of the HUD sits in the top left corner.
    const auto hud = ScreenPixel(image, {size.x * 0.1f, size.y * 0.955f});
    EXPECT_FALSE(LooksFelt(hud)) << Describe(hud);
    app.Shutdown();
}

// The cheap level keeps the look: the same felt, plate, coins and HUD where they were, and a
// picture close to the high level's, for a quarter of the 3D pass's pixels.
class LowQualityShot : public GuiTest {};

TEST_F(LowQualityShot, TheFreshTableLooksAsAtTheHighLevel) {
    window().Resize(kShotSize);
    const glm::ivec2 size = window().PixelSize();
    TempDir dir;
    const std::unique_ptr<App> game = FreshTable(dir.path(), size);
    ASSERT_TRUE(game) << "the table never came";
    App& app = *game;

    window().Render(app);
    const gl::RgbaImage high = window().ReadPixels();
    window().SetQuality(QualityLevel::Low);
    window().Render(app);
    const gl::RgbaImage low = window().ReadPixels();
    const glm::ivec2 scene = window().ScenePixels();
    window().SetQuality(QualityLevel::High);
    Keep(low, "fresh_table_low");
    EXPECT_LT(scene.x * scene.y, size.x * size.y / 2);

    const Scene& s = app.scene();
    EXPECT_TRUE(LooksFelt(PixelAt(low, s, {-7.3f, 0.0f, -4.0f}))) << Describe(PixelAt(low, s, {-7.3f, 0.0f, -4.0f}));
    EXPECT_TRUE(LooksGrey(PixelAt(low, s, {0.0f, 1.5f, 5.6f}))) << Describe(PixelAt(low, s, {0.0f, 1.5f, 5.6f}));
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) {
        const auto coin = PixelAt(low, s, {x, 0.15f, -10.5f});
        EXPECT_TRUE(LooksGold(coin)) << "x " << x << ": " << Describe(coin);
    }
    // Over the whole picture, a channel differs by a few levels on average: edges and fine
    // detail, not colours or light.
    ASSERT_EQ(low.pixels.size(), high.pixels.size());
    double difference = 0;
    for (size_t i = 0; i < low.pixels.size(); ++i)
        if (i % 4 != 3) difference += std::abs(int(low.pixels[i]) - int(high.pixels[i]));
    difference /= static_cast<double>(low.pixels.size()) * 0.75;
    EXPECT_LT(difference, 10.0);
    app.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Sizes, FreshTableShot, ::testing::Values(glm::ivec2{360, 640}, glm::ivec2{450, 800}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& i) {
                             return std::to_string(i.param.x) + "x" + std::to_string(i.param.y);
                         });

}  // namespace
}  // namespace bt::test
