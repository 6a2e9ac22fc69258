// The services' screens in the real renderer, portrait and wide: the loading screen, the stand-in
// ad card (interstitial and rewarded), the banner and the test store card, each where the layout
// puts it; and the window writing the screenshot aid's pictures, four times the screen's size,
// never over an existing file.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "game/screen/UIButton.h"
#include "game/services/AdManager.h"
#include "game/startup/Game.h"
#include "support/GuiFixture.h"

namespace bt::test {
namespace {

// A point of the 640 x 1136 reference layout, in screen pixels (origin bottom left): a portrait
// screen is the layout scaled to its width, a wide one has it as a column in its middle.
glm::vec2 Layout(glm::ivec2 screen, glm::vec2 ref) {
    const glm::vec2 s(screen);
    const float width = std::min(s.x, s.y * 640.0f / 1136.0f);
    const float scale = width / 640.0f;
    return {(s.x - width) * 0.5f + ref.x * scale, s.y - ref.y * scale};
}

bool LooksBlueGlass(glm::u8vec4 c) { return c.b > c.r + 40 && c.b > 90; }

class ServiceShots : public GuiTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    std::unique_ptr<App> StartGame(bool toTable = true) {
        window().Resize(GetParam());
        size = window().PixelSize();
        App::Options o = TestAppOptions(dir.path());
        o.seed = 3;
        o.screenWidth = size.x;
        o.screenHeight = size.y;
        auto app = std::make_unique<App>(o);
        game::RegisterScenes(*app);
        app->LoadSceneNow(game::kFirstScene);
        if (toTable)
            while (app->SceneName() != game::kMainScene && frame < 300) Frame(*app);
        Frame(*app);
        return app;
    }
    void Frame(App& app) { app.FixedFrame(++frame, 60); }
    gl::RgbaImage Shot(App& app, const std::string& name) {
        window().Render(app);
        gl::RgbaImage image = window().ReadPixels();
        Keep(image, name + "_" + std::to_string(size.x) + "x" + std::to_string(size.y));
        return image;
    }
    StandInAdClient& Ads(App& app) { return dynamic_cast<HeadlessAppServices&>(app.Services()).AdStandIn(); }
    glm::u8vec4 At(const gl::RgbaImage& image, glm::vec2 ref) const { return ScreenPixel(image, Layout(size, ref)); }

    TempDir dir;
    glm::ivec2 size{0};
    uint64_t frame = 0;
};

TEST_P(ServiceShots, TheLoadingScreenFillsTheScreen) {
    auto app = StartGame(false);
    for (int i = 0; i < 30; ++i) Frame(*app);
    ASSERT_EQ(app->SceneName(), game::kFirstScene);
    const auto image = Shot(*app, "loading");
    // Nothing is left undrawn: the picture, or the dark wood beside it on a wide screen.
    for (glm::vec2 corner : {glm::vec2(4, 4), glm::vec2(size.x - 5, size.y - 5)}) {
        const auto c = ScreenPixel(image, corner);
        EXPECT_GT(c.r, c.b + 10) << "corner " << corner.x << "," << corner.y << " " << Describe(c);
    }
    const auto frame = At(image, {20, 560});  // the brass frame's left side
    EXPECT_GT(frame.r + frame.g, 280) << Describe(frame);
    const auto logo = At(image, {320, 420});  // the gold lettering of the sign
    EXPECT_GT(logo.r + logo.g, 300) << Describe(logo);
    app->Shutdown();
}

TEST_P(ServiceShots, TheBannerUnderTheBell) {
    auto app = StartGame();
    app->QueuePress("PlayButton");              // leaving the start screen asks for the banner
    for (int i = 0; i < 300; ++i) Frame(*app);  // the machine's intro hides the HUD meanwhile
    ASSERT_EQ(Ads(*app).Answer(AdFormat::Banner, AdAnswer::Loaded), "");
    Frame(*app);
    Frame(*app);
    const auto image = Shot(*app, "ad_banner");
    // The pane between its text and the bell, which stays in front.
    EXPECT_TRUE(LooksBlueGlass(At(image, {456, 1085}))) << Describe(At(image, {456, 1085}));
    const auto bell = At(image, {544, 1056});  // the bell's red enamel
    EXPECT_GT(bell.r, bell.b + 40) << Describe(bell);
    app->Shutdown();
}

TEST_P(ServiceShots, TheInterstitialCard) {
    auto app = StartGame();
    ASSERT_EQ(Ads(*app).Answer(AdFormat::Interstitial, AdAnswer::Loaded), "");
    Frame(*app);
    ASSERT_EQ(Ads(*app).Answer(AdFormat::Interstitial, AdAnswer::Opened), "");
    Frame(*app);
    Frame(*app);
    const auto image = Shot(*app, "ad_interstitial");
    EXPECT_TRUE(LooksBlueGlass(At(image, {115, 720}))) << "the card's pane: " << Describe(At(image, {115, 720}));
    const auto table = At(image, {20, 600});  // the table beside the card, dimmed
    EXPECT_LT(table.r + table.g + table.b, 150) << Describe(table);
    app->Shutdown();
}

TEST_P(ServiceShots, TheRewardedCardAfterItsReward) {
    auto app = StartGame();
    auto* ads = game::AdManager::Instance(app->scene());
    ads->RewardedVideo();
    ASSERT_EQ(Ads(*app).Answer(AdFormat::RewardedVideo, AdAnswer::Loaded), "");
    Frame(*app);
    ads->RewardedVideo();
    ASSERT_EQ(Ads(*app).Answer(AdFormat::RewardedVideo, AdAnswer::Opened), "");
    Frame(*app);
    ASSERT_EQ(Ads(*app).Answer(AdFormat::RewardedVideo, AdAnswer::Rewarded), "");
    Frame(*app);
    Frame(*app);
    const auto image = Shot(*app, "ad_rewarded");
    EXPECT_TRUE(LooksBlueGlass(At(image, {115, 720}))) << Describe(At(image, {115, 720}));
    const auto ring = At(image, {320, 524});  // the top of the full ring
    EXPECT_FALSE(LooksBlueGlass(ring)) << "the ring is drawn over the pane: " << Describe(ring);
    app->Shutdown();
}

TEST_P(ServiceShots, TheRewardedCountDownInTheWindow) {
    window().Resize(GetParam());
    size = window().PixelSize();
    App::Options o = TestAppOptions(dir.path());
    o.screenWidth = size.x;
    o.screenHeight = size.y;
    HeadlessAppServices::Config config;
    config.dataFolder = dir.path();
    config.assetsFolder = o.assetsDir;
    config.adMode = StandInAdClient::Mode::Simulated;  // as in the window: it answers by itself
    Log servicesLog;
    App app(o, nullptr, std::make_unique<HeadlessAppServices>(config, servicesLog));
    game::RegisterScenes(app);
    app.LoadSceneNow(game::kFirstScene);
    while (app.SceneName() != game::kMainScene && frame < 300) Frame(app);
    Frame(app);
    auto* ads = game::AdManager::Instance(app.scene());
    auto& client = dynamic_cast<HeadlessAppServices&>(app.Services()).AdStandIn();
    // Waiting out the simulated network's delays; nothing here depends on how long they take.
    auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    ads->RewardedVideo();
    waitFor([&] { return client.IsRewardedVideoReady(); });
    Frame(app);
    ads->RewardedVideo();
    waitFor([&] { return client.RewardSecondsLeft() >= 0; });
    Frame(app);
    Frame(app);
    const auto image = Shot(app, "ad_countdown");
    const std::string shown = app.scene().Find("AdCountdown")->GetComponent<Text>()->text;
    EXPECT_TRUE(shown >= "1" && shown <= "5") << "whole seconds to the reward: " << shown;
    EXPECT_EQ(app.scene().Find("AdStatus")->GetComponent<Text>()->text, "Reward in");
    app.Shutdown();
}

TEST_P(ServiceShots, TheTestStoreCard) {
    auto app = StartGame();
    for (const char* button : {"PlayButton", "CoinsShopButton", "450Button"}) {
        app->QueuePress(button);
        for (int i = 0; i < 3; ++i) Frame(*app);
    }
    const auto image = Shot(*app, "store_card");
    EXPECT_TRUE(LooksBlueGlass(At(image, {112, 792}))) << Describe(At(image, {112, 792}));
    const auto buy = At(image, {128, 748});  // the green answer, left of its lettering
    EXPECT_GT(buy.g, buy.r) << Describe(buy);
    app->Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServiceShots, ::testing::Values(glm::ivec2{640, 1136}, glm::ivec2{1280, 720}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// The PNG's size from its header.
glm::ivec2 PngSize(const std::string& png) {
    auto be = [&](size_t at) {
        return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
               (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
    };
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    return {be(16), be(20)};
}

class ScreenshotWindow : public GuiTest {};

TEST_F(ScreenshotWindow, WritesFourTimesTheScreenAndNeverOverAFile) {
    window().Resize(kShotSize);
    const glm::ivec2 pixels = window().PixelSize();
    TempDir dir;
    App::Options o = TestAppOptions(dir.path());
    o.headless = false;
    o.screenWidth = pixels.x;
    o.screenHeight = pixels.y;
    HeadlessAppServices::Config config;
    config.dataFolder = dir.path();
    config.assetsFolder = o.assetsDir;
    config.drawsFrames = true;
    Log servicesLog;
    App app(o, nullptr, std::make_unique<DesktopAppServices>(config, servicesLog));
    game::RegisterScenes(app);
    app.LoadSceneNow(game::kFirstScene);
    const auto fresh = dir / "Assets" / "Screenshot0.png";
    const auto taken = dir / "Assets" / "Screenshot1.png";
    std::filesystem::create_directories(dir / "Assets");
    WriteFile(taken, "an earlier picture");
    ASSERT_TRUE(app.Services().CaptureScreenshot(fresh, 4));
    ASSERT_TRUE(app.Services().CaptureScreenshot(taken, 4));
    bool asked = false;
    app.onGuiPass = [&] {
        // One frame is enough: the shots are taken after it is drawn.
        if (std::exchange(asked, true)) app.RequestQuit();
    };
    DesktopWindow::RunOptions run;
    run.seconds = 30;  // a safety net
    EXPECT_EQ(window().Run(app, run), 0);
    const glm::ivec2 shot = PngSize(ReadFile(fresh));
    EXPECT_EQ(shot, pixels * 4) << shot.x << "x" << shot.y;
    EXPECT_EQ(ReadFile(taken), "an earlier picture");
    EXPECT_TRUE(app.log.Contains("Screenshot Screenshot1.png not written: a file of that name is there already"));
}

}  // namespace
}  // namespace bt::test
