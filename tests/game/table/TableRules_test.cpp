// Table rules that are easiest to see on the real table driven in-process: the regeneration
// count-down, the credit for time away, the tap rules, the shop alert, the walls and the tap-zone
// hint.
#include <algorithm>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/Text.h"
#include "game/progression/ScoreManager.h"
#include "game/screen/UIBase.h"
#include "game/table/GameManager.h"
#include "game/table/TapManager.h"
#include "game/table/TapZoneViewer.h"
#include "support/TestSupport.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

std::string Label(TableFixture& t) { return t.gm().TimerLabel->text; }

// Runs frames until the count-down label shows `text`; false after `limit` seconds.
bool RunUntilLabel(TableFixture& t, const std::string& text, double limit = 40) {
    const double end = t.Time() + limit;
    while (t.Time() < end) {
        t.Frame();
        if (Label(t) == text) return true;
    }
    return false;
}

TEST(RegenerationTimer, OneCoinBelowTwentyOnTheTickThatReachesZero) {
    TableFixture t;
    t.ClearTable();
    t.SetPurse(19);
    ASSERT_TRUE(RunUntilLabel(t, "1"));
    EXPECT_EQ(t.Purse(), 19);
    ASSERT_TRUE(RunUntilLabel(t, "0", 1.1));
    EXPECT_EQ(t.Purse(), 20);
    EXPECT_EQ(t.app().audio().PlayedCount("Sound_Regeneration"), 1);
    ASSERT_TRUE(RunUntilLabel(t, "30", 1.1)) << "after 0 the label wraps to 30, never negative";
    // At 20 coins the next round passes without a coin or a cue.
    ASSERT_TRUE(RunUntilLabel(t, "0"));
    EXPECT_EQ(t.Purse(), 20);
    EXPECT_EQ(t.app().audio().PlayedCount("Sound_Regeneration"), 1);
}

TEST(RegenerationTimer, TicksOnlyMoreThanOneSecondApart) {
    TableFixture t(7, 4);  // quarter-second frames: a tick needs five of them
    ASSERT_TRUE(RunUntilLabel(t, "28"));
    const double tickAt = t.Time();
    t.RunFor(1.0);
    EXPECT_EQ(Label(t), "28") << "exactly one second later is not yet a tick";
    t.Frame();
    EXPECT_EQ(Label(t), "27");
    EXPECT_DOUBLE_EQ(t.Time(), tickAt + 1.25);
}

struct ResumeCase {
    int purse;
    double away;
    int credit;  // -1: no "== Cnt =" line
};
void PrintTo(const ResumeCase& c, std::ostream* os) { *os << "purse " << c.purse << ", " << c.away << " s away"; }

class ResumeCredit : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeCredit, CreditsOneCoinPerFiveMinutesAwayUpToTwenty) {
    const ResumeCase c = GetParam();
    TableFixture t;
    t.SetPurse(c.purse);
    t.app().Pause();
    t.app().clock.AdvanceRealTime(c.away);
    t.app().Resume();
    EXPECT_EQ(t.Logged("Enter to background"), 1);
    EXPECT_EQ(t.Logged("Enter to forground"), 1);
    EXPECT_EQ(t.Logged("== resume : Avaiable=" + std::to_string(c.purse) + "   MaxGen=20"), 1);
    if (c.credit < 0) {
        EXPECT_EQ(t.Purse(), c.purse);
        EXPECT_EQ(t.app().log.Count("== Cnt =0"), 0u);
        for (int n = 0; n <= 20; ++n) EXPECT_EQ(t.Logged("== Cnt =" + std::to_string(n)), 0);
    } else {
        EXPECT_EQ(t.Logged("== Cnt =" + std::to_string(c.credit)), 1);
        EXPECT_EQ(t.Purse(), c.purse + c.credit);
    }
    // A second resume without a pause credits nothing more.
    t.app().Resume();
    EXPECT_EQ(t.Logged("Enter to forground"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ResumeCredit,
                         ::testing::Values(ResumeCase{15, 1000, 3}, ResumeCase{18, 1000, 2}, ResumeCase{20, 1000, -1},
                                           ResumeCase{25, 5000, -1}, ResumeCase{15, 299, 0}, ResumeCase{0, 1e7, 20},
                                           ResumeCase{3, 1e300, 17}),
                         [](const ::testing::TestParamInfo<ResumeCase>& i) {
                             const std::string away =
                                 i.param.away < 1e15 ? std::to_string(std::llround(i.param.away)) + "s" : "forever";
                             return "purse_" + std::to_string(i.param.purse) + "_away_" + away;
                         });

TEST(Taps, FifthSlotIsTheLastWithinOneStroke) {
    TableFixture t;
    const glm::vec2 p = t.TapZonePoint();
    const int purse = t.Purse();
    for (int i = 0; i < 6; ++i) {
        t.Tap(p.x, p.y);
        t.Frames(2);
    }
    EXPECT_EQ(t.taps().TapCount, 5);
    EXPECT_EQ(t.Purse(), purse - 5);
    EXPECT_EQ(t.gm().counts.dropped, 5);
    EXPECT_EQ(t.app().settings().GetInt("CoinsDown", 0), 5);
    EXPECT_EQ(t.Logged("--> CoinsDown: 5"), 1);
    EXPECT_EQ(t.Logged("--> CoinsDown: 6"), 0);
    // The plate comes back to its start within a stroke and refills the bar 0.06 s a slot.
    t.RunFor(2.5);
    EXPECT_EQ(t.taps().TapCount, 0);
}

// The stored tap counter may hold anything a hand-edited settings file gave it: at the largest
// integer it stays there, and the coin still drops.
TEST(Taps, TheTapCounterStopsAtTheLargestInteger) {
    TableFixture t;
    t.app().settings().SetInt("CoinsDown", std::numeric_limits<int32_t>::max());
    const glm::vec2 p = t.TapZonePoint();
    t.Tap(p.x, p.y);
    t.Frames(2);
    EXPECT_EQ(t.gm().counts.dropped, 1);
    EXPECT_EQ(t.app().settings().GetInt("CoinsDown", 0), std::numeric_limits<int32_t>::max());
}

TEST(Taps, OutsideTheZoneNothingHappens) {
    TableFixture t;
    const int purse = t.Purse();
    auto* viewer = t.app().scene().FindObjectOfType<game::TapZoneViewer>();
    ASSERT_NE(viewer, nullptr);
    ASSERT_FALSE(viewer->IsTouch);
    t.Tap(320, 1000);  // the front of the table, far below the zone
    t.Frames(2);
    EXPECT_EQ(t.Purse(), purse);
    EXPECT_FALSE(viewer->IsTouch) << "a miss must not turn the hint off";
}

TEST(Taps, EmptyPurseShowsTheShopAlertAndUsesNoSlot) {
    TableFixture t;
    t.SetPurse(0);
    const glm::vec2 p = t.TapZonePoint();
    t.Tap(p.x, p.y);
    t.Frames(2);
    EXPECT_EQ(t.taps().TapCount, 0);
    EXPECT_EQ(t.gm().counts.dropped, 0);
    ASSERT_NE(t.gm().ShopAlert.Get(), nullptr);
    EXPECT_TRUE(t.gm().ShopAlert.Get()->ActiveInHierarchy());
    auto* viewer = t.app().scene().FindObjectOfType<game::TapZoneViewer>();
    EXPECT_TRUE(viewer->IsTouch) << "the tap still counts as the player's touch";
}

// Only a press beside the shop alert, on its dimmed backdrop, hides it, and drops no coin; a press
// on the alert where no button is does nothing, nor does the tap that brought it up, held down.
TEST(ShopAlert, APressBesideItHidesItAndOneOnItDoesNothing) {
    TableFixture t;
    t.SetPurse(0);
    const GameObject& alert = *t.gm().ShopAlert.Get();
    const glm::vec2 zone = t.TapZonePoint();
    const glm::vec2 down{zone.x, static_cast<float>(t.app().ScreenHeight()) - zone.y};
    t.app().input().PointerDown(down);
    t.Frames(10);
    t.app().input().PointerUp(down);
    t.Frames(2);
    ASSERT_TRUE(alert.ActiveInHierarchy()) << "the held tap that found the purse empty";
    auto centre = [&](const char* name) {
        return t.app().scene().Find(name)->GetComponent<game::UIBase>()->RectElement.Center();
    };
    const glm::vec2 free = centre("FreeCoinsButton"), shop = centre("ShopButton");
    const std::pair<const char*, glm::vec2> on[] = {{"the frame", centre("ShopAlertFrame")},
                                                    {"the picture", centre("ShopAlertPicture")},
                                                    {"the title's ribbon", centre("ShopAlertRibbon")},
                                                    {"between its buttons", (free + shop) * 0.5f}};
    for (const auto& [where, p] : on) {
        t.Tap(p.x, p.y);
        t.Frames(2);
        EXPECT_TRUE(alert.ActiveInHierarchy()) << "a press on " << where;
    }
    t.Tap(zone.x, zone.y);
    t.Frames(2);
    EXPECT_FALSE(alert.ActiveInHierarchy()) << "a press beside it, over the table";
    t.Frames(2);
    EXPECT_FALSE(alert.ActiveInHierarchy()) << "that press is not also a tap on the empty purse";
    EXPECT_EQ(t.gm().counts.dropped, 0);
}

// The walls' height above their lowered one, frame by frame, as a fraction of their rise.
std::vector<float> WallTrack(TableFixture& t, int frames) {
    const GameObject& root = *t.gm().wall.RootWall.Get();
    std::vector<float> track;
    for (int i = 0; i < frames; ++i) {
        t.Frame();
        track.push_back((root.transform().Position().y - t.gm().wall.StartYPosition) / t.gm().wall.DeltaMove);
    }
    return track;
}

TEST(Walls, RiseAndFallEasingInAndOutOverMoveTimeToTheirHeights) {
    TableFixture t;
    game::GameManager& gm = t.gm();
    const GameObject& root = *gm.wall.RootWall.Get();
    const glm::vec3 lowered = root.transform().Position();
    gm.WallAction();
    const std::vector<float> up = WallTrack(t, 70);  // MoveTime is a second
    EXPECT_LT(up[14], 0.25f) << "a quarter of the time in, less than a quarter of the way";
    EXPECT_NEAR(up[29], 0.5f, 0.02f);
    EXPECT_GT(up[44], 0.75f);
    EXPECT_EQ(root.transform().Position(), lowered + glm::vec3(0, gm.wall.DeltaMove, 0));
    for (int i = 0; i < 600 && !gm.wallBackMove; ++i) t.Frame();  // WallTimeView after the rise began
    ASSERT_TRUE(gm.wallBackMove);
    const std::vector<float> down = WallTrack(t, 70);
    EXPECT_GT(down[14], 0.75f);
    EXPECT_NEAR(down[29], 0.5f, 0.02f);
    EXPECT_LT(down[44], 0.25f);
    EXPECT_EQ(root.transform().Position(), lowered);
    for (size_t i = 1; i < up.size(); ++i) {
        EXPECT_GE(up[i], up[i - 1]);
        EXPECT_LE(down[i], down[i - 1]);
    }
}

TEST(Walls, ShakenWhileRisingTheyRideTheTableAndStillEndOnTheirHeight) {
    TableFixture t;
    game::GameManager& gm = t.gm();
    const GameObject& root = *gm.wall.RootWall.Get();
    const glm::vec3 lowered = root.transform().localPosition;
    gm.WallAction();
    t.RunFor(0.8);
    gm.VibroCollisionCount = 20;  // a bell shake outlasting the rise
    gm.VibrateMainBet();
    const float before = root.transform().localPosition.y;
    t.Frames(3);
    EXPECT_GT(root.transform().localPosition.y, before) << "still rising in the table's frame";
    t.RunFor(1.0);
    ASSERT_FALSE(gm.vibroIsEnable);
    EXPECT_EQ(root.transform().localPosition, lowered + glm::vec3(0, gm.wall.DeltaMove, 0));
}

// The plate's stroke: ten units toward the front and back, turning once past either end by at
// most one frame's step; each return to the start refills the tap bar; a shake holds it where it
// is on the table and it goes on the same way afterwards.
TEST(Plate, StrokesTenUnitsTurnsPastEitherEndAndRefillsTheBarOnEachReturn) {
    TableFixture t;
    game::GameManager& gm = t.gm();
    const GameObject& plate = *gm.targetObjects.Plate.Get();
    const float start = gm.startPlatePosition.z;
    const float step = gm.settings.SpeedPlateMove / 60.0f;
    auto z = [&] { return plate.transform().Position().z - start; };
    const glm::vec2 p = t.TapZonePoint();
    float lowest = 0, highest = -100;
    int returns = 0, refilled = 0, sinceReturn = -1;
    for (int i = 0; i < 7 * 60; ++i) {
        const game::MoveDirection before = gm.moveDirection;
        if (i % 60 == 30) t.Tap(p.x, p.y);  // slots in use at every return
        t.Frame();
        lowest = std::min(lowest, z());
        highest = std::max(highest, z());
        if (before == game::MoveDirection::Back && gm.moveDirection == game::MoveDirection::Forward) {
            ++returns;
            EXPECT_GT(t.taps().TapCount, 0);
            sinceReturn = 0;
        } else if (sinceReturn >= 0 && ++sinceReturn == 12) {
            refilled += t.taps().TapCount == 0;
        }
    }
    EXPECT_EQ(returns, 3) << "there and back in two seconds";
    EXPECT_EQ(refilled, 3) << "each return refills the bar";
    EXPECT_LE(lowest, -10.0f);
    EXPECT_GE(lowest, -10.0f - step - 1e-3f);
    EXPECT_GE(highest, -1e-3f);
    EXPECT_LE(highest, step + 1e-3f);

    // Held by a shake halfway through a stroke toward the front (the table body carries it, so
    // it is watched on the body); then on toward the front.
    while (!(gm.moveDirection == game::MoveDirection::Forward && z() < -5.0f)) t.Frame();
    const float held = plate.transform().localPosition.z;
    gm.VibroCollisionCount = 10;
    gm.VibrateMainBet();
    t.Frame();
    ASSERT_TRUE(gm.vibroIsEnable);
    while (gm.vibroIsEnable) {
        EXPECT_EQ(plate.transform().localPosition.z, held);
        t.Frame();
    }
    EXPECT_EQ(plate.transform().localPosition.z, held);
    t.Frame();
    EXPECT_LT(plate.transform().localPosition.z, held) << "on toward the front";
    EXPECT_EQ(gm.moveDirection, game::MoveDirection::Forward);
}

TEST(TapZoneHint, ReturnsTenSecondsAfterTheLastTap) {
    TableFixture t;
    auto* viewer = t.app().scene().FindObjectOfType<game::TapZoneViewer>();
    const glm::vec2 p = t.TapZonePoint();
    t.Tap(p.x, p.y);
    t.Frame();
    ASSERT_TRUE(viewer->IsTouch);
    t.RunFor(9.0);
    t.Tap(p.x, p.y);  // restarts the wait
    t.Frame();
    t.RunFor(9.5);
    EXPECT_TRUE(viewer->IsTouch);
    t.RunFor(0.6);
    EXPECT_FALSE(viewer->IsTouch);
}

}  // namespace
}  // namespace bt::test
