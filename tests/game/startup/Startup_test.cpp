// Start-up: the first scene shows its loading screen for a second before "MainGame" starts
// loading, keeps its start-up objects across the load, and the screenshot aid (off unless
// developer tools are on) numbers its files from the first free number.
#include <gtest/gtest.h>

#include "engine/gui/Image.h"
#include "engine/platform/App.h"
#include "game/startup/AppMenu.h"
#include "game/startup/AsyncLoader.h"
#include "game/startup/Game.h"
#include "game/startup/ScreenChanger.h"
#include "game/startup/onlyForScreenShot.h"
#include "tests/game/services/ServicesFixture.h"

namespace bt::test {
namespace {

// Hands the app back with the first scene loaded and no frame run, so callers number their frames
// from 1 and call Shutdown themselves. The folder belongs to the caller and is declared before the
// app, which makes it go after the app does.
std::unique_ptr<App> StartApp(const TempDir& dir, bool developerTools = false) {
    App::Options o = TestAppOptions(dir.path());
    o.developerTools = developerTools;
    auto app = std::make_unique<App>(o);
    game::RegisterScenes(*app);
    app->LoadSceneNow(game::kFirstScene);
    return app;
}

// Steps up to 120 frames, two seconds at 60 a second, and notes the clock at the first frame that
// ends in the table scene. The bar is checked on the frames before that.
TEST(Loader, MainGameStartsLoadingNoEarlierThanASecondInAndTheBarFills) {
    TempDir dir;
    auto app = StartApp(dir);
    Image* fill = app->scene().Find("LoadingBarFill")->GetComponent<Image>();
    // Below any real fill, so the first frame's comparison passes and sets the mark for the next.
    float lastFill = -1.0f;
    // Negative stands for not loaded yet, which also keeps the loop going.
    double loadedAt = -1.0;
    for (uint64_t f = 1; f <= 120 && loadedAt < 0; ++f) {
        app->FixedFrame(f, 60);
        // Checked before the bar is read: the fill belongs to the loader scene, which is gone once
        // the name has changed.
        if (app->SceneName() == game::kMainScene) {
            loadedAt = app->clock.Time();
            break;
        }
        EXPECT_GE(fill->FillAmount(), lastFill) << "frame " << f;
        lastFill = fill->FillAmount();
        EXPECT_TRUE(app->scene().Find("LoadingScreen")) << "the loading screen stays up while it waits";
    }
    ASSERT_GT(loadedAt, 0) << "MainGame never loaded";
    // The loader starts at the first frame (1/60 s); its second is game time.
    EXPECT_GE(loadedAt, 1.0 / 60 + game::AsyncLevelLoad::kPauseSeconds - 1e-9);
    // The earliest time is about 1.017 s and a frame lasts about 0.017 s, so this leaves some five
    // frames for the switch itself.
    EXPECT_LT(loadedAt, 1.1);
    EXPECT_GT(lastFill, 0.4f) << "the bar filled while the screen waited";
    app->Shutdown();
}

TEST(Loader, TheStartUpObjectsOutliveTheLoaderScene) {
    TempDir dir;
    auto app = StartApp(dir);
    // 70 frames are about 1.17 s, past the 1.1 s by which the test above expects the table.
    for (uint64_t f = 1; f <= 70; ++f) app->FixedFrame(f, 60);
    ASSERT_EQ(app->SceneName(), game::kMainScene);
    Scene& scene = app->scene();
    for (const char* kept : {"AppMenu", "InAppHandler", "Global"}) EXPECT_TRUE(scene.Find(kept)) << kept;
    for (const char* gone : {"Loader", "LoadingScreen"}) EXPECT_FALSE(scene.Find(gone)) << gone;
    EXPECT_TRUE(game::AppMenu::instance);
    EXPECT_EQ(game::AppMenu::UserName, "Anonymous");
    EXPECT_EQ(app->log.Count("AppMenu started"), 1u);
    EXPECT_TRUE(scene.Find("AdManager"));
    app->Shutdown();
    // The instance is static and would outlast the app, so it must be empty before another test in
    // this process starts its own.
    EXPECT_FALSE(game::AppMenu::instance);
}

// A scene with nothing but this loader in it: a single frame has to be enough, with no one second
// pause.
TEST(Loader, TheOtherLoaderLoadsAtOnce) {
    TempDir dir;
    App app(TestAppOptions(dir.path()));
    game::RegisterScenes(app);
    app.RegisterScene("Quick", [](App&, Scene& s) { s.CreateObject("Loader").AddComponent<game::AsyncLoader>(); });
    app.LoadSceneNow("Quick");
    app.FixedFrame(1, 60);
    EXPECT_EQ(app.SceneName(), game::kMainScene);
    app.Shutdown();
}

TEST(Loader, TheSceneChangerLoadsByNameAtTheEndOfTheFrame) {
    ServicesGame game;
    auto* changer = game.app().scene().FindObjectOfType<game::ScreenChanger>();
    ASSERT_TRUE(changer) << "kept on the start-up object";
    // This only asks for the load. The name is still the old one straight after the call and
    // changes within the next frame.
    changer->LoadScene(game::kFirstScene);
    EXPECT_EQ(game.app().SceneName(), game::kMainScene) << "not under a running frame";
    game.Frame();
    EXPECT_EQ(game.app().SceneName(), game::kFirstScene);
    EXPECT_TRUE(game.app().scene().Find("LoadingScreen"));
}

// The file names asked for, in order. Each request's size and folder are checked on the way, so
// the tests need to compare names only.
std::vector<std::string> ShotNames(App& app) {
    std::vector<std::string> names;
    for (const ScreenshotRequest& r : dynamic_cast<HeadlessAppServices&>(app.Services()).ScreenshotsAsked()) {
        EXPECT_EQ(r.superSize, game::onlyForScreenShot::kSuperSize);
        EXPECT_EQ(r.path.parent_path(), app.Services().DataFolder() / "Assets");
        names.push_back(r.path.filename().string());
    }
    return names;
}

TEST(ScreenshotAid, OffUnlessDeveloperToolsAreOn) {
    ServicesGame game;
    game.Frame();
    EXPECT_FALSE(game.app().gui().ShownLastPass("capture"));
    game.app().input().KeyDown(Key::F12);
    game.Frames(2);
    EXPECT_TRUE(ShotNames(game.app()).empty());
}

TEST(ScreenshotAid, ThreeClicksAskForShotsZeroOneAndTwo) {
    ServicesGame game(nullptr, true);
    game.Frame();
    ASSERT_TRUE(game.app().gui().ShownLastPass("capture"));
    for (int i = 0; i < 3; ++i) {
        game.app().QueuePress("capture");
        // Frames between the presses let each one be taken by itself, giving three requests.
        game.Frames(2);
    }
    EXPECT_EQ(ShotNames(game.app()),
              (std::vector<std::string>{"Screenshot0.png", "Screenshot1.png", "Screenshot2.png"}));
}

// Numbers 0, 1 and 3 are taken, so the first press must get 2, and the second must step over 3 as
// well and get 4.
TEST(ScreenshotAid, TakesTheNextFreeNumberAndTheF12Key) {
    ServicesGame game(nullptr, true);
    const auto folder = game.app().Services().DataFolder() / "Assets";
    std::filesystem::create_directories(folder);
    WriteFile(folder / "Screenshot0.png", "earlier");
    WriteFile(folder / "Screenshot1.png", "earlier");
    WriteFile(folder / "Screenshot3.png", "earlier");
    game.app().input().KeyDown(Key::F12);
    game.Frame();
    // No key-up comes between the two; a key-down followed by a frame is enough for each request.
    game.app().input().KeyDown(Key::F12);
    game.Frame();
    EXPECT_EQ(ShotNames(game.app()), (std::vector<std::string>{"Screenshot2.png", "Screenshot4.png"}));
    // The shots were numbered around the earlier files, whose contents must be untouched.
    EXPECT_EQ(ReadFile(folder / "Screenshot0.png"), "earlier");
}

}  // namespace
}  // namespace bt::test
