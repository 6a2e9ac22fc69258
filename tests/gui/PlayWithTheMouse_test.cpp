// The real game in the real window: a left click on the tap zone drops a coin from the purse,
// through SDL's events, the window's input and the table's tap rule.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "game/startup/Game.h"
#include "game/table/GameManager.h"
#include "support/GuiFixture.h"

namespace bt::test {
namespace {

class PlayWithTheMouse : public GuiTest {};

TEST_F(PlayWithTheMouse, AClickOnTheTapZoneDropsACoin) {
    TempDir dir;
    App::Options o = TestAppOptions(dir.path());
    o.headless = false;
    const glm::ivec2 pixels = window().PixelSize();
    o.screenWidth = pixels.x;
    o.screenHeight = pixels.y;
    App app(o);
    game::RegisterScenes(app);
    app.LoadSceneNow(game::kFirstScene);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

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

}  // namespace
}  // namespace bt::test
