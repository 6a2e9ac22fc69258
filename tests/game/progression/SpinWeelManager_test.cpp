// The spin wheel: where a stopping angle snaps and which segment pays, the motion against frame
// rates and long frames (the stop is the closed form of the rules whatever the frames), and on the
// real table the payout, the result text, the spin used up, the close and what is drawn over it.
#include "game/progression/SpinWeelManager.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/AdClient.h"
#include "engine/platform/App.h"
#include "game/persistence/SharedPreferences.h"
#include "game/screen/UIButton.h"
#include "game/screen/UILabel.h"
#include "game/screen/UIPanel.h"
#include "game/services/AdPlaceholderView.h"
#include "game/table/GameManager.h"
#include "support/TestSupport.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

using game::ActionState;
using game::SpinWeelManager;

// ---- Snapping -----------------------------------------------------------------------------

struct SnapCase {
    const char* name;
    float angle;
    float snapped;
    int index;
};

class WheelSnap : public ::testing::TestWithParam<SnapCase> {};

TEST_P(WheelSnap, StopsOnTheNearestSegment) {
    const game::WheelStop stop = game::SnapWheel(GetParam().angle);
    EXPECT_FLOAT_EQ(stop.angle, GetParam().snapped);
    EXPECT_EQ(stop.index, GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, WheelSnap,
    ::testing::Values(SnapCase{"HalfASegmentBeforeTheTopRoundsUp", 351.0f, 360.0f, 0},
                      SnapCase{"JustUnderHalfStaysOnTheLast", 350.9f, 342.0f, 19},
                      SnapCase{"HalfASegmentRoundsUp", 9.0f, 18.0f, 1},
                      SnapCase{"JustUnderHalfRoundsDown", 8.99f, 0.0f, 0}, SnapCase{"Zero", 0.0f, 0.0f, 0},
                      SnapCase{"OnASegment", 162.0f, 162.0f, 9}, SnapCase{"JustBelowAFullTurn", 359.99f, 360.0f, 0},
                      // A long frame while braking could leave these; they are put into [0, 360) first.
                      SnapCase{"SlightlyNegative", -5.0f, 360.0f, 0},
                      SnapCase{"NegativeHalfSegment", -10.0f, 342.0f, 19},
                      SnapCase{"NegativeSegments", -30.0f, 324.0f, 18}, SnapCase{"NegativeTurns", -725.0f, 360.0f, 0},
                      SnapCase{"SeveralTurns", 747.0f, 36.0f, 2}, SnapCase{"NotANumber", NAN, 0.0f, 0}),
    [](const ::testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

// ---- Motion -------------------------------------------------------------------------------

// The rules' own answer: up to top speed at 250, on at 360, then braking at 180 down to 100, at 18
// down to 10, at 15.3 down to 5 and at 12.6 to rest.
double RulesAngle(double spinning) {
    const double toTop = 360.0 / 250.0;
    const double up =
        spinning < toTop ? 0.5 * 250.0 * spinning * spinning : 0.5 * 250.0 * toTop * toTop + 360.0 * (spinning - toTop);
    const double v = std::min(360.0, 250.0 * spinning);
    auto brake = [](double from, double to, double a) { return from > to ? (from * from - to * to) / (2 * a) : 0.0; };
    double down = 0;
    if (v >= 100) down += brake(v, 100, 180);
    down += brake(std::min(v, 100.0), 10, 18) + brake(std::min(v, 10.0), 5, 15.3) + brake(std::min(v, 5.0), 0, 12.6);
    return std::fmod(up + down, 360.0);
}

class WheelMotion : public ::testing::Test {
protected:
    BareScene s;
    SpinWeelManager* wheel = nullptr;

    void Make(double fps) {
        s.fps = fps;
        wheel = &s.scene.CreateObject("Wheel").AddComponent<SpinWeelManager>();
        s.Frame();
    }
    // A frame of any length, in the app's order.
    void Step(double dt) {
        s.clock.BeginFrame(dt);
        s.scene.Update();
        s.scene.RunScheduled();
        s.scene.GuiPass();
        s.scene.EndOfFrame();
    }
    void RunUntil(double t) {
        while (s.clock.Time() < t - 1e-9) s.Frame();
    }
};

struct RateCase {
    const char* name;
    double fps;
};

class WheelAtFrameRate : public WheelMotion, public ::testing::WithParamInterface<RateCase> {};

TEST_P(WheelAtFrameRate, StopsWhereTheRulesSay) {
    Make(GetParam().fps);
    RunUntil(1.0);
    wheel->StartWeel();
    RunUntil(3.0);
    wheel->StopWeel();
    // Two seconds into the braking: 1.44 s at 180 down to 100, then 0.56 s at 18.
    RunUntil(5.0);
    const double high = (360.0 * 360.0 - 100.0 * 100.0) / 360.0, t18 = 2.0 - 260.0 / 180.0;
    const double expected = 0.5 * 250.0 * 1.44 * 1.44 + 360.0 * (2.0 - 1.44) + high + 100.0 * t18 - 9.0 * t18 * t18;
    EXPECT_NEAR(wheel->angleCurrent, std::fmod(expected, 360.0), 0.01);
    while (wheel->actionState == ActionState::Stoped && s.clock.Time() < 30) s.Frame();
    ASSERT_EQ(wheel->actionState, ActionState::Stop);
    const game::WheelStop rules = game::SnapWheel(static_cast<float>(RulesAngle(2.0)));
    EXPECT_FLOAT_EQ(wheel->angleCurrent, rules.angle);
    EXPECT_EQ(wheel->angleVelocity, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rates, WheelAtFrameRate,
                         ::testing::Values(RateCase{"Fps30", 30}, RateCase{"Fps60", 60}, RateCase{"Fps240", 240},
                                           RateCase{"Fps1000", 1000}),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

TEST_F(WheelMotion, OneLongFrameWhileBrakingEndsOnTheSameSegment) {
    Make(60);
    RunUntil(1.0);
    wheel->StartWeel();
    RunUntil(3.0);
    wheel->StopWeel();
    s.Frame();
    Step(25.0);  // the machine slept through the whole braking
    ASSERT_EQ(wheel->actionState, ActionState::Stop);
    EXPECT_FLOAT_EQ(wheel->angleCurrent, game::SnapWheel(static_cast<float>(RulesAngle(2.0))).angle);
    EXPECT_GE(wheel->angleCurrent, 0.0f);
}

TEST_F(WheelMotion, StopBeforeTopSpeedBrakesAtTheStageOfItsSpeed) {
    Make(60);
    RunUntil(1.0);
    wheel->StartWeel();
    RunUntil(1.2);  // 50 degrees a second: braking starts at 18
    wheel->StopWeel();
    s.Frame();
    EXPECT_FLOAT_EQ(wheel->factor, 0.1f);
    while (wheel->actionState == ActionState::Stoped) s.Frame();
    EXPECT_FLOAT_EQ(wheel->angleCurrent, game::SnapWheel(static_cast<float>(RulesAngle(0.2))).angle);
}

TEST_F(WheelMotion, BrakingStagesTakeTheirTimes) {
    Make(240);
    RunUntil(1.0);
    wheel->StartWeel();
    RunUntil(4.0);
    ASSERT_FLOAT_EQ(wheel->angleVelocity, 360.0f);
    wheel->StopWeel();
    const double stop = s.clock.Time();
    auto speedAt = [&](double t) {
        RunUntil(stop + t);
        return wheel->angleVelocity;
    };
    // 1.44 s down to 100 at 180, then 5 s at 18 down to 10, then the two slow stages.
    EXPECT_NEAR(speedAt(1.0), 180.0f, 0.01f);
    EXPECT_NEAR(speedAt(1.4444 + 2.0), 64.0f, 0.1f);  // to within a frame
    EXPECT_NEAR(speedAt(1.4444 + 5.0), 10.0f, 0.1f);
    const double end = 1.4444 + 5.0 + 5.0 / 15.3 + 5.0 / 12.6;
    EXPECT_EQ(wheel->actionState, ActionState::Stoped);
    RunUntil(stop + end + 0.01);
    EXPECT_EQ(wheel->actionState, ActionState::Stop);
}

TEST_F(WheelMotion, StopIsIgnoredUnlessSpinning) {
    Make(60);
    wheel->StopWeel();
    EXPECT_EQ(wheel->actionState, ActionState::Start);
    s.Frames(10);
    EXPECT_EQ(wheel->angleCurrent, 0.0f);
    EXPECT_EQ(s.log.Count("*STOP*"), 0u);
}

TEST_F(WheelMotion, BrakingLogsStopEveryPassAndTheIndexOnce) {
    Make(60);
    wheel->coinsCount.assign(20, 7);
    wheel->StartWeel();
    s.Frames(30);
    wheel->StopWeel();
    int passes = 0;
    while (wheel->actionState == ActionState::Stoped) {
        s.Frame();
        ++passes;
    }
    EXPECT_EQ(s.log.Count("*STOP*"), static_cast<size_t>(passes));
    const int index = game::SnapWheel(wheel->angleCurrent).index;
    EXPECT_EQ(s.log.Count("-> INDEX:\t" + std::to_string(index)), 1u);
}

TEST_F(WheelMotion, ASegmentWithoutAPayoutPaysNothing) {
    Make(60);
    wheel->coinsCount = {5, 10, 5};  // shorter than the wheel
    EXPECT_EQ(wheel->Payout(2), 5);
    EXPECT_EQ(wheel->Payout(3), 0);
    EXPECT_EQ(wheel->Payout(-1), 0);
    EXPECT_TRUE(s.log.Contains("SpinWeelManager: segment 3 has no payout; it pays 0"));
}

// ---- On the table -------------------------------------------------------------------------

std::vector<int> WheelValuesFile() {
    std::ifstream in(std::string(BT_SOURCE_DIR) + "/assets/pictures/tools/wheel_values.txt");
    std::vector<int> values;
    std::string item;
    while (std::getline(in, item, ',')) values.push_back(std::stoi(item));
    return values;
}

TEST(WheelOnTheTable, EachSegmentPaysTheValueDrawnOnIt) {
    TableFixture t;
    SpinWeelManager* wheel = SpinWeelManager::instance;
    ASSERT_NE(wheel, nullptr);
    const std::vector<int> drawn = WheelValuesFile();
    ASSERT_EQ(drawn.size(), 20u);
    ASSERT_EQ(wheel->coinsCount.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(wheel->Payout(i), drawn[static_cast<size_t>(i)]) << "segment " << i;
}

class WheelSpinOnTheTable : public ::testing::Test {
protected:
    TableFixture t;
    SpinWeelManager* wheel = nullptr;
    StoredSettings& settings() { return t.app().settings(); }

    void SetUp() override {
        wheel = SpinWeelManager::instance;
        ASSERT_NE(wheel, nullptr);
        t.ClearTable();
    }
    // Opens the wheel as its entry does, spins from `spinning` seconds, and waits for the result.
    int SpinAndPay(double spinning) {
        wheel->InitWeelMode();
        wheel->SpeenWeel->gameObject().SetActive(true);
        t.Frame();
        wheel->StartWeel();
        t.RunFor(spinning);
        wheel->StopWeel();
        const int before = t.Purse();
        while (wheel->actionState == ActionState::Stoped) t.Frame();
        return t.Purse() - before;
    }
};

TEST_F(WheelSpinOnTheTable, PaysTheSegmentUnderThePinAndShowsIt) {
    const int paid = SpinAndPay(2.0);
    const int index = game::SnapWheel(wheel->angleCurrent).index;
    EXPECT_EQ(paid, wheel->coinsCount[static_cast<size_t>(index)]);
    game::UILabel* result = wheel->ViewerText.Get();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->gameObject().ActiveInHierarchy());
    EXPECT_EQ(result->UI_Data->Text, "You just won " + std::to_string(paid) + " coins!");
    EXPECT_EQ(t.Logged("Spin Reward"), 1);
}

TEST_F(WheelSpinOnTheTable, ASpinFromTheEntryIsUsedUpWhenPaid) {
    settings().SetInt(game::SharedPreferences::allowedSpins, 2);
    settings().SetString(game::SharedPreferences::SpinFromButton, "true");
    SpinAndPay(1.0);
    EXPECT_EQ(settings().GetInt(game::SharedPreferences::allowedSpins), 1);
    EXPECT_EQ(settings().GetString(game::SharedPreferences::SpinFromButton), "false");
    // Another spin not started from the entry pays but uses nothing.
    t.RunFor(3.5);
    SpinAndPay(1.0);
    EXPECT_EQ(settings().GetInt(game::SharedPreferences::allowedSpins), 1);
}

TEST_F(WheelSpinOnTheTable, ClosesThreeSecondsAfterTheResult) {
    SpinAndPay(1.0);
    GameObject& panel = wheel->SpeenWeel->gameObject();
    EXPECT_EQ(t.gm().gameMode, game::GameMode::ViewMenu);
    t.RunFor(2.9);
    EXPECT_TRUE(panel.ActiveSelf());
    t.RunFor(0.2);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(wheel->actionState, ActionState::Start);
    EXPECT_EQ(t.gm().gameMode, game::GameMode::Playing);
    EXPECT_TRUE(wheel->StartButton->gameObject().ActiveSelf());
    EXPECT_FALSE(wheel->StopButton->gameObject().ActiveSelf());
    EXPECT_FALSE(wheel->ViewerText->gameObject().ActiveSelf());
    EXPECT_EQ(t.Logged("-> Calling Ads Spin Ends<-"), 1);
}

// The stop button turns to its pressed look when braking begins; the next spin shows it ready
// to press again, not pressed already.
TEST_F(WheelSpinOnTheTable, EachSpinShowsTheStopButtonReady) {
    game::UIButton& stop = *wheel->StopButton.Get();
    const std::string ready = stop.UI_Data->Style.normal.background.name;
    ASSERT_FALSE(ready.empty());
    ASSERT_NE(ready, wheel->StopPressed.name);
    SpinAndPay(1.0);
    EXPECT_EQ(stop.UI_Data->Style.normal.background.name, wheel->StopPressed.name);
    t.RunFor(3.5);
    wheel->InitWeelMode();
    wheel->SpeenWeel->gameObject().SetActive(true);
    t.Frame();
    wheel->StartWeel();
    t.Frame();
    EXPECT_EQ(stop.UI_Data->Style.normal.background.name, ready);
}

// An ad that opens while the wheel turns (an interstitial asked for earlier that loads late) lies
// over the whole wheel screen: the turning face, the rim, the pin and the button are under it.
TEST_F(WheelSpinOnTheTable, AnAdOpenedOverTheTurningWheelCoversIt) {
    t.app().gui().KeepDrawList(true);
    wheel->InitWeelMode();
    wheel->SpeenWeel->gameObject().SetActive(true);
    t.Frame();
    wheel->StartWeel();
    t.RunFor(0.5);
    auto* card = t.app().scene().FindObjectOfType<game::AdPlaceholderView>(true);
    ASSERT_NE(card, nullptr);
    card->OnAdEvent(AdFormat::Interstitial, AdEvents::Opened);
    t.Frames(2);
    ASSERT_EQ(wheel->actionState, ActionState::Spinning);
    const std::vector<UiDrawItem>& items = t.app().gui().DrawList();
    auto firstOf = [&](const std::string& picture) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].picture == picture) return static_cast<int>(i);
        return -1;
    };
    const int ad = firstOf("ad_card");
    ASSERT_GE(ad, 0) << "the ad card is not drawn";
    for (const char* picture : {"wheel_face", "wheel_rim", "wheel_pin", "wheel_btn_stop"}) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].picture == picture) {
                EXPECT_LT(static_cast<int>(i), ad) << picture << " is drawn over the ad";
            }
        }
    }
}

}  // namespace
}  // namespace bt::test
