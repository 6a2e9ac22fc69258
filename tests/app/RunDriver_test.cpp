// The runner's part of the stand-in ad network in a recorded window session: a load asked for
// is answered the simulation's delay later in game time, and a shown ad opens the same way.
#include "apps/brasstide/RunDriver.h"

#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "engine/platform/StandInAdClient.h"
#include "game/startup/Game.h"
#include "support/TestSupport.h"

namespace bt::runner {
namespace {

TEST(RunDriverAds, AnswersComeAfterTheSimulatedDelaysInGameTime) {
    test::TempDir dir;
    App app(test::TestAppOptions(dir.path()));
    game::RegisterScenes(app);
    app.LoadSceneNow(game::kFirstScene);
    RunDriver driver(app, {}, 1, false, 3);  // autoplay presses past the start screen
    driver.SetAnswerAds(true);
    auto& ads = dynamic_cast<HeadlessAppServices&>(app.Services()).AdStandIn();
    const StandInAdTiming timing;
    double asked = -1, loaded = -1, shown = -1, opened = -1;
    for (uint64_t frame = 1; frame <= 8 * 60 && opened < 0; ++frame) {
        const double t = static_cast<double>(frame) / 60;
        driver.BeforeFrame(t);
        app.FixedFrame(frame, 60);
        driver.AfterFrame(true);
        const auto slot = ads.Describe()["interstitial"];
        if (asked < 0 && slot["pending"].get<bool>()) asked = t;
        if (asked >= 0 && loaded < 0 && !slot["pending"].get<bool>()) loaded = t;
        if (shown < 0 && slot["shows"].get<int>() > 0) shown = t;
        if (shown >= 0 && opened < 0 && slot["open"].get<bool>()) opened = t;
    }
    ASSERT_GE(asked, 0) << "the game never asked for an interstitial";
    ASSERT_GE(loaded, 0) << "the load was never answered";
    // Answered before the frame that reaches the delay; the frame after it sees the answer.
    EXPECT_NEAR(loaded - asked, timing.loadSeconds, 2.0 / 60);
    ASSERT_GE(opened, 0) << "the shown interstitial never opened";
    EXPECT_NEAR(opened - shown, timing.openSeconds, 2.0 / 60);
    EXPECT_EQ(ads.GetMode(), StandInAdClient::Mode::Scripted);
}

}  // namespace
}  // namespace bt::runner
