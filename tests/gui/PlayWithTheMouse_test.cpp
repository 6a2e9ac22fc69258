// The real game in the real window: a left click on the tap zone drops a coin from the purse,
// through SDL's events, the window's input and the table's tap rule; fingers tap, drag and press
// the start screen's buttons as the mouse does.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "game/screen/UIBase.h"
#include "game/startup/Game.h"
#include "game/table/GameManager.h"
#include "support/GuiFixture.h"

namespace bt::test {
namespace {

// The real game at the window's size, on its loader scene, with no stale events waiting.
std::unique_ptr<App> StartTheGame(const TempDir& dir, glm::ivec2 pixels) {
    App::Options o = TestAppOptions(dir.path());
    o.headless = false;
    o.screenWidth = pixels.x;
    o.screenHeight = pixels.y;
    auto app = std::make_unique<App>(o);
    game::RegisterScenes(*app);
    app->LoadSceneNow(game::kFirstScene);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return app;
}

class PlayWithTheMouse : public GuiTest {};

TEST_F(PlayWithTheMouse, AClickOnTheTapZoneDropsACoin) {
    TempDir dir;
    const glm::ivec2 pixels = window().PixelSize();
    const std::unique_ptr<App> game = StartTheGame(dir, pixels);
    App& app = *game;

    int frames = 0, droppedAtClick = -1, dropped = 0;
    app.onGuiPass = [&] {
        ++frames;
        auto* gm = game::GameManager::instance;
        if (!gm) return;
        dropped = gm->counts.dropped;
        if (droppedAtClick < 0 && app.SceneName() == game::kMainScene && frames > 5) {
            // The middle of the tap zone, in window points from the top left.
            const glm::vec2 s = game::TapZoneCentre(app).value();
            const glm::vec2 scale = glm::vec2(window().WindowSize()) / glm::vec2(pixels);
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = SDL_PRESSED;
            e.button.x = static_cast<int>(s.x * scale.x);
            e.button.y = static_cast<int>(s.y * scale.y);
            SDL_PushEvent(&e);
            e.type = SDL_MOUSEBUTTONUP;
            e.button.state = SDL_RELEASED;
            SDL_PushEvent(&e);
            droppedAtClick = dropped;
        }
        if (droppedAtClick >= 0 && (dropped > droppedAtClick || frames > 200)) app.RequestQuit();
    };
    DesktopWindow::RunOptions run;
    run.seconds = 30;  // a safety net
    EXPECT_EQ(window().Run(app, run), 0);
    ASSERT_GE(droppedAtClick, 0) << "the table never came up";
    EXPECT_EQ(dropped, droppedAtClick + 1) << "the click dropped no coin";
}

// One step of a session: what the player's fingers (and the mouse) do in one frame, then what
// the game shows a few frames later.
struct Touching {
    const char* what;
    std::function<std::vector<SDL_Event>()> events;
    int dropped;      // coins dropped by taps so far
    bool startShown;  // the start screen is still up
    bool saleShown;   // its offer was opened
};

// With SDL's touch-made mouse events (as a touch screen gives them) or fingers alone.
class PlayWithFingers : public GuiTest, public ::testing::WithParamInterface<bool> {
protected:
    // Positions are the app's screen pixels from the top left; SDL's fingers go 0..1 across.
    std::vector<SDL_Event> Finger(Uint32 type, SDL_FingerID id, glm::vec2 at, bool first = true) {
        std::vector<SDL_Event> out;
        const bool mouseToo = GetParam() && first;  // SDL follows the first finger only
        if (mouseToo && type != SDL_FINGERUP) out.push_back(Mouse(SDL_MOUSEMOTION, at));
        if (mouseToo && type != SDL_FINGERMOTION)
            out.push_back(Mouse(type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, at));
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / static_cast<float>(window().PixelSize().x);
        e.tfinger.y = at.y / static_cast<float>(window().PixelSize().y);
        out.push_back(e);
        return out;
    }
    SDL_Event Mouse(Uint32 type, glm::vec2 at) {
        const glm::vec2 p = at * glm::vec2(window().WindowSize()) / glm::vec2(window().PixelSize());
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(p.x);
            e.motion.y = static_cast<int>(p.y);
            return e;
        }
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(p.y);
        return e;
    }
    static std::vector<SDL_Event> Join(std::vector<SDL_Event> a, const std::vector<SDL_Event>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_P(PlayWithFingers, TapsDragsAndPressesOnTheStartScreen) {
    TempDir dir;
    const std::unique_ptr<App> game = StartTheGame(dir, window().PixelSize());
    App& app = *game;

    // The table takes taps on the start screen; its two buttons lie below the tap zone.
    glm::vec2 zone{0.0f}, offer{0.0f}, play{0.0f};
    const glm::vec2 beside{30.0f, 0.0f};
    const std::vector<Touching> steps = {
        {"a finger taps the tap zone",
         [&] { return Join(Finger(SDL_FINGERDOWN, 5, zone), Finger(SDL_FINGERUP, 5, zone)); }, 1, true, false},
        {"two fingers land at once",
         [&] { return Join(Finger(SDL_FINGERDOWN, 5, zone), Finger(SDL_FINGERDOWN, 6, zone + beside, false)); }, 2,
         true, false},
        {"and lift", [&] { return Join(Finger(SDL_FINGERUP, 5, zone), Finger(SDL_FINGERUP, 6, zone + beside, false)); },
         2, true, false},
        {"a finger presses the offer", [&] { return Finger(SDL_FINGERDOWN, 7, offer); }, 2, true, false},
        {"drags off it", [&] { return Finger(SDL_FINGERMOTION, 7, zone); }, 2, true, false},
        {"and lifts on the table", [&] { return Finger(SDL_FINGERUP, 7, zone); }, 2, true, false},
        {"a finger presses the table", [&] { return Finger(SDL_FINGERDOWN, 8, zone); }, 3, true, false},
        {"drags onto the offer", [&] { return Finger(SDL_FINGERMOTION, 8, offer); }, 3, true, false},
        {"and lifts there", [&] { return Finger(SDL_FINGERUP, 8, offer); }, 3, true, false},
        {"the mouse holds on the table", [&] { return std::vector<SDL_Event>{Mouse(SDL_MOUSEBUTTONDOWN, zone)}; }, 4,
         true, false},
        {"while a finger taps it",
         [&] { return Join(Finger(SDL_FINGERDOWN, 9, zone, false), Finger(SDL_FINGERUP, 9, zone, false)); }, 5, true,
         false},
        {"the mouse lets go", [&] { return std::vector<SDL_Event>{Mouse(SDL_MOUSEBUTTONUP, zone)}; }, 5, true, false},
        {"a finger taps PLAY", [&] { return Join(Finger(SDL_FINGERDOWN, 10, play), Finger(SDL_FINGERUP, 10, play)); },
         5, false, false},
    };
    auto centre = [&](const char* name) {
        GameObject* o = app.scene().Find(name);
        const auto* e = o ? o->GetComponent<game::UIBase>() : nullptr;
        return e ? e->RectElement.Center() : glm::vec2(-1.0f);
    };
    int frames = 0, step = -1, wait = 0;
    std::vector<std::string> failures;
    app.onGuiPass = [&] {
        ++frames;
        const auto* gm = game::GameManager::instance;
        if (!gm || app.SceneName() != game::kMainScene || frames < 5 || wait-- > 0) return;
        if (step < 0) {
            zone = game::TapZoneCentre(app).value();
            offer = centre("OfferButton");
            play = centre("PlayButton");
        } else {
            const Touching& s = steps[static_cast<size_t>(step)];
            const bool start = app.scene().Find("StartUIPanel"), sale = app.scene().Find("StartSalePanel");
            if (gm->counts.dropped != s.dropped || start != s.startShown || sale != s.saleShown)
                failures.push_back(std::string("after ") + s.what + ": dropped " + std::to_string(gm->counts.dropped) +
                                   (start ? ", start screen" : "") + (sale ? ", offer" : ""));
        }
        if (++step == static_cast<int>(steps.size())) return app.RequestQuit();
        for (SDL_Event e : steps[static_cast<size_t>(step)].events()) SDL_PushEvent(&e);
        wait = 3;  // a tap's down and up take a frame each
    };
    DesktopWindow::RunOptions run;
    run.seconds = 60;  // a safety net
    EXPECT_EQ(window().Run(app, run), 0);
    EXPECT_EQ(step, static_cast<int>(steps.size())) << "the table never came up";
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Window, PlayWithFingers, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WithTouchMadeMouseEvents" : "FingersAlone");
});

}  // namespace
}  // namespace bt::test
