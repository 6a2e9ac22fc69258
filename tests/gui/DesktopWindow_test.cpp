// The run loop with a real App: SDL events reach the app's input in screen pixels, quitting and
// closing end the app the way closing the game does, focus pauses it, and a capture run writes
// its last frame.
#include "engine/platform/window/DesktopWindow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/core/Behaviour.h"
#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/window/StartupTimes.h"
#include "engine/platform/window/WindowSettings.h"
#include "engine/render/Renderer.h"
#include "game/content/TableMaterials.h"
#include "gui/support/GuiFixture.h"
#include "support/SampleTable.h"

namespace bt::test {
namespace {

// What the app saw, kept outside the scene (which is gone when Run returns).
struct Seen {
    int frames = 0;
    std::vector<glm::vec2> downs;
    std::vector<glm::vec2> touchBegins;
    glm::vec2 cameraPixels{0.0f};
    int escapes = 0;
    std::vector<bool> pauses;
    int quits = 0;
    glm::vec2 screen{0.0f};
    int quitAtFrame = -1;  // asks the app to quit on this frame
    bool quitOnEscape = false;
    bool quitOnResume = false;
    std::atomic<bool> inBackground = false;  // read by a helper thread
    std::vector<SDL_Event> pushAtFrame2;     // fed to SDL from inside the loop
    std::function<void()> atFrame2;
};

class Probe : public Cloneable<Probe, Behaviour> {
public:
    Seen* seen = nullptr;
    void Update() override {
        ++seen->frames;
        seen->screen = {app().ScreenWidth(), app().ScreenHeight()};
        Input& in = app().input();
        if (in.GetMouseButtonDown()) seen->downs.push_back(in.MousePosition());
        for (const Touch& t : in.Touches())
            if (t.phase == TouchPhase::Began) seen->touchBegins.push_back(t.position);
        if (const Camera* c = Camera::Main(scene())) seen->cameraPixels = {c->PixelWidth(), c->PixelHeight()};
        if (in.GetKeyDown(Key::Escape)) {
            ++seen->escapes;
            if (seen->quitOnEscape) app().RequestQuit();
        }
        if (seen->frames == 2) {
            for (SDL_Event e : seen->pushAtFrame2) SDL_PushEvent(&e);
            if (seen->atFrame2) seen->atFrame2();
        }
        if (seen->frames == seen->quitAtFrame) app().RequestQuit();
    }
    void OnApplicationPause(bool paused) override {
        seen->pauses.push_back(paused);
        seen->inBackground = paused;
        if (!paused && seen->quitOnResume) app().RequestQuit();
    }
    void OnApplicationQuit() override { ++seen->quits; }
};

class DesktopWindowTest : public GuiTest {
protected:
    TempDir dir;
    Seen seen;
    std::unique_ptr<App> app;

    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        App::Options o = TestAppOptions(dir.path());
        o.headless = false;
        app = std::make_unique<App>(o);
        app->SetMaterials(game::TableMaterials());
        app->RegisterScene("Sample", [this](App&, Scene& scene) {
            SampleTableOptions options;
            options.coins = 40;
            BuildSampleTable(scene, options);
            scene.CreateObject("Probe").AddComponent<Probe>().seen = &seen;
        });
        ASSERT_TRUE(app->LoadSceneNow("Sample"));
    }
    static SDL_Event Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;  // 0..1 across the window, from its top-left corner
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.state = SDL_PRESSED;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
};

TEST_F(DesktopWindowTest, ACaptureRunWritesItsLastFrameAndEndsTheApp) {
    DesktopWindow::RunOptions run;
    run.seconds = 0.3;
    run.screenshot = dir / "shot.png";
    EXPECT_EQ(window().Run(*app, run), 0);
    EXPECT_GT(seen.frames, 0);
    EXPECT_EQ(seen.quits, 1);  // quit notices, as closing the game gives
    EXPECT_EQ(seen.screen, glm::vec2(window().PixelSize()));

    std::string error;
    const auto png = bt::ReadFile(run.screenshot, &error);
    ASSERT_TRUE(png) << error;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png->data()),
                                                  static_cast<int>(png->size()), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(glm::ivec2(w, h), window().PixelSize());
    // The file is the picture the window last drew.
    const gl::RgbaImage last = window().ReadPixels();
    EXPECT_TRUE(std::equal(last.pixels.begin(), last.pixels.end(), pixels));
    stbi_image_free(pixels);
}

TEST_F(DesktopWindowTest, PointerAndBackKeyReachTheAppInScreenPixels) {
    const glm::vec2 pixels(window().PixelSize()), points(window().WindowSize());
    seen.pushAtFrame2 = {Button(SDL_MOUSEBUTTONDOWN, 30, 50), Button(SDL_MOUSEBUTTONUP, 30, 50),
                         Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f), Key(SDLK_AC_BACK)};
    seen.quitOnEscape = true;
    DesktopWindow::RunOptions run;
    run.seconds = 20;  // a safety net: the back key ends the run long before
    EXPECT_EQ(window().Run(*app, run), 0);
    ASSERT_EQ(seen.downs.size(), 1u);
    const glm::vec2 scale = pixels / points;
    EXPECT_FLOAT_EQ(seen.downs[0].x, 30 * scale.x);
    EXPECT_FLOAT_EQ(seen.downs[0].y, pixels.y - 50 * scale.y);  // origin bottom-left
    ASSERT_EQ(seen.touchBegins.size(), 1u);
    EXPECT_FLOAT_EQ(seen.touchBegins[0].x, 0.25f * pixels.x);
    EXPECT_FLOAT_EQ(seen.touchBegins[0].y, 0.25f * pixels.y);
    EXPECT_EQ(seen.escapes, 1);
    EXPECT_EQ(seen.quits, 1);
    EXPECT_LT(seen.frames, 60);
}

TEST_F(DesktopWindowTest, ANewWindowSizeReachesTheAppAndItsCamera) {
    const glm::ivec2 before = window().WindowSize();
    // Larger and no narrower than the start: the screen's layout fits it.
    seen.atFrame2 = [this] { window().Resize({420, 700}); };
    seen.quitAtFrame = 5;
    DesktopWindow::RunOptions run;
    run.seconds = 20;
    window().Run(*app, run);
    const glm::vec2 now(window().PixelSize());
    window().Resize(before);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(glm::ivec2(window().WindowSize()), before);
    EXPECT_NE(now, glm::vec2(0.0f));
    EXPECT_EQ(seen.screen, now);
    EXPECT_EQ(seen.cameraPixels, now);
    EXPECT_FLOAT_EQ(now.x / now.y, 420.0f / 700.0f);
}

// The game lays its screens out once, for the size it starts at: a window made smaller or
// narrower later keeps that screen, scaled to fit between bars, and the pointer lands on it
// where the picture shows it.
TEST_F(DesktopWindowTest, ASmallerOrNarrowerWindowKeepsTheStartScreenScaledToFit) {
    const glm::ivec2 before = window().WindowSize();
    const glm::vec2 start(window().PixelSize());
    const struct {
        const char* how;
        glm::ivec2 points;
    } cases[] = {
        {"narrower", {before.x / 2, before.y}}, {"wider but lower", {before.x * 2, before.y / 2}}, {"tiny", {7, 5}}};
    for (const auto& c : cases) {
        if (&c != cases) {  // a fresh app for every case after the first
            app.reset();
            seen.frames = 0;
            seen.downs.clear();
            SetUp();
        }
        glm::vec2 pixels(0.0f), points(0.0f);
        seen.atFrame2 = [&] {
            window().Resize(c.points);
            pixels = glm::vec2(window().PixelSize());
            points = glm::vec2(window().WindowSize());
            // The picture's centre and a point a quarter of the way into it from its top-left.
            const float scale = std::min(pixels.x / start.x, pixels.y / start.y);
            const glm::vec2 shown = start * scale, origin = (pixels - shown) * 0.5f;
            for (glm::vec2 at : {origin + shown * 0.5f, origin + shown * 0.25f}) {
                const glm::ivec2 p(glm::round(at * points / pixels));
                SDL_Event down = Button(SDL_MOUSEBUTTONDOWN, p.x, p.y), up = Button(SDL_MOUSEBUTTONUP, p.x, p.y);
                SDL_PushEvent(&down);
                SDL_PushEvent(&up);
            }
        };
        seen.quitAtFrame = 8;
        DesktopWindow::RunOptions run;
        run.seconds = 20;
        window().Run(*app, run);
        window().Resize(before);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ASSERT_NE(pixels, glm::vec2(0.0f)) << c.how;
        EXPECT_NE(pixels, start) << c.how;
        EXPECT_EQ(seen.screen, start) << c.how;
        EXPECT_EQ(seen.cameraPixels, start) << c.how;
        ASSERT_EQ(seen.downs.size(), 2u) << c.how;
        // Whole window pixels and points round the clicks to within a pixel of the screen's
        // scale (the tiny window's scale is large).
        const float slack = std::max(pixels.x / points.x, 1.0f) * start.x / pixels.x * 1.5f + 1.0f;
        EXPECT_NEAR(seen.downs[0].x, start.x * 0.5f, slack) << c.how;
        EXPECT_NEAR(seen.downs[0].y, start.y * 0.5f, slack) << c.how;
        EXPECT_NEAR(seen.downs[1].x, start.x * 0.25f, slack) << c.how;
        EXPECT_NEAR(seen.downs[1].y, start.y * 0.75f, slack) << c.how;  // origin bottom-left
    }
}

TEST_F(DesktopWindowTest, ClosingTheWindowQuitsLikeTheAppAsking) {
    const struct {
        const char* how;
        SDL_Event event;
    } cases[] = {{"quit event",
                  [] {
                      SDL_Event e{};
                      e.type = SDL_QUIT;
                      return e;
                  }()},
                 {"window close", WindowEvent(SDL_WINDOWEVENT_CLOSE)}};
    for (const auto& c : cases) {
        if (&c != cases) {  // a fresh app for every case after the first
            app.reset();
            seen.frames = 0;
            seen.quits = 0;
            SetUp();
        }
        seen.pushAtFrame2 = {c.event};
        DesktopWindow::RunOptions run;
        run.seconds = 20;
        EXPECT_EQ(window().Run(*app, run), 0) << c.how;
        EXPECT_TRUE(app->QuitRequested()) << c.how;
        EXPECT_EQ(seen.quits, 1) << c.how;
        EXPECT_LE(seen.frames, 3) << c.how;
    }
}

TEST_F(DesktopWindowTest, LosingFocusPausesAndRealTimeRunsOn) {
    seen.pushAtFrame2 = {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)};
    seen.quitOnResume = true;
    // Focus comes back from another thread a while after the app went to the background; the
    // loop is waiting for events then, with no frames running.
    std::thread giveBack([this] {
        while (!seen.inBackground) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        SDL_Event e = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        SDL_PushEvent(&e);
    });
    DesktopWindow::RunOptions run;
    run.seconds = 20;  // a safety net: the probe quits once the app is back
    window().Run(*app, run);
    giveBack.join();
    EXPECT_EQ(seen.pauses, (std::vector<bool>{true, false}));
    // The background stretch counted as real time, not game time.
    EXPECT_GT(app->clock.RealTimeSinceStartup() - app->clock.Time(), 0.35);
}

TEST_F(DesktopWindowTest, TheOverlayShowsTheAppsOwnLineFromTheFramesStatistics) {
    int coins = 0;
    for (const MeshRenderer* r : app->scene().FindObjectsOfType<MeshRenderer>())
        if (r->material.rfind("coin_", 0) == 0) ++coins;
    ASSERT_GT(coins, 40);
    std::vector<int> lines;
    app->overlayLine = [&](const RenderStats& stats) {
        lines.push_back(stats.Tagged(game::kCoinMaterialTag));
        return "coins " + std::to_string(lines.back());
    };
    seen.quitAtFrame = 3;
    DesktopWindow::RunOptions run;
    run.seconds = 20;
    window().Run(*app, run);
    EXPECT_TRUE(lines.empty()) << "no overlay, no line";

    app.reset();
    SetUp();
    app->overlayLine = [&](const RenderStats& stats) {
        lines.push_back(stats.Tagged(game::kCoinMaterialTag));
        return std::string("coins");
    };
    seen.frames = 0;
    window().SetOverlay(true);
    window().Run(*app, run);
    window().SetOverlay(false);
    ASSERT_GE(lines.size(), 3u) << "a line every frame drawn";
    EXPECT_EQ(lines.back(), coins);
}

TEST_F(DesktopWindowTest, TheLogTellsStartUpAndFramesAndTheSlowSetUpWaitsForTheFirstFrame) {
    StartupTimes startup;
    startup.Mark("window");
    int framesAtSetUp = -1;
    seen.quitAtFrame = 6;
    DesktopWindow::RunOptions run;
    run.seconds = 20;
    run.startup = &startup;
    run.afterFirstFrame = [&] {
        EXPECT_EQ(framesAtSetUp, -1) << "once";
        framesAtSetUp = seen.frames;
    };
    window().Run(*app, run);
    EXPECT_EQ(framesAtSetUp, 1) << "right after the first frame is on screen";
    EXPECT_TRUE(startup.Finished());
    std::vector<std::string> lines;
    for (const LogEntry& e : app->log.Entries())
        if (e.text.rfind("start-up: ", 0) == 0 || e.text.rfind("window: ", 0) == 0) lines.push_back(e.text);
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "window: drawing quality high (command line)");
    EXPECT_EQ(lines[1], startup.Summary());
    EXPECT_NE(lines[1].find("(window "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(", first frame "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("window: 6 frames in ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("a second), median "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(" ms, 99th percentile "), std::string::npos) << lines[2];
}

TEST_F(DesktopWindowTest, F4CyclesTheQualityChoiceAndStoresIt) {
    // From the command line's high: auto, low, high again.
    const struct {
        int presses;
        const char* stored;
    } cases[] = {{1, "auto"}, {2, "low"}, {3, "high"}};
    for (const auto& c : cases) {
        if (&c != cases) {
            app.reset();
            seen.frames = 0;
            SetUp();
        }
        seen.pushAtFrame2.assign(static_cast<size_t>(c.presses), Key(SDLK_F4));
        seen.quitAtFrame = 4;
        DesktopWindow::RunOptions run;
        run.seconds = 20;
        window().Run(*app, run);
        EXPECT_EQ(WindowSettings(dir.path(), app->log).Get(kQualitySettingKey), c.stored) << c.presses;
        EXPECT_FALSE(app->settings().HasKey(kQualitySettingKey)) << "the game's own settings stay as they were";
        const QualityDecision want = DecideQuality(std::nullopt, c.stored, window().RendererName());
        EXPECT_EQ(window().Quality(), want.level) << c.presses;
        EXPECT_TRUE(app->log.Contains(std::string("window: drawing quality ") + QualityLevelName(want.level) + " (" +
                                      want.why + ")"))
            << c.presses;
        if (want.level == QualityLevel::Low) {
            EXPECT_EQ(window().ScenePixels(), glm::ivec2(glm::round(glm::vec2(window().PixelSize()) *
                                                                    SettingsFor(QualityLevel::Low).renderScale)));
        }
    }
    window().SetQuality(QualityLevel::High);  // what the other tests draw at
}

TEST_F(DesktopWindowTest, QuitEndsAnOpenEndedRun) {
    seen.quitAtFrame = 5;
    DesktopWindow::RunOptions run;  // seconds 0: until the app or the window says so
    EXPECT_EQ(window().Run(*app, run), 0);
    EXPECT_EQ(seen.frames, 5);
    EXPECT_EQ(seen.quits, 1);
}

}  // namespace
}  // namespace bt::test
