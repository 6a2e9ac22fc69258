// The daily spin across a table of stored and current dates (midnight, month and year ends, leap
// days, time-zone shifts, a clock set back, old culture forms, a text that is no date), and on the
// real table the badge, the entry, the spin button and the offer to buy a spin.
#include "game/progression/DailyRewardScript.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/Text.h"
#include "engine/platform/App.h"
#include "game/persistence/SharedPreferences.h"
#include "game/progression/SpinWeelManager.h"
#include "game/table/GameManager.h"
#include "support/TestSupport.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

using game::SharedPreferences;

// ---- The daily check ----------------------------------------------------------------------

struct DayCase {
    const char* name;
    const char* saved;  // "" for a first start
    const char* now;
    // Added to the spins held before the start, so 0 means the stored number must stay as it was.
    int spinsGranted;
    int dayNumber;         // stored afterwards
    bool savedBecomesNow;  // the stored date is rewritten to now
};

// Three keeps the outcomes apart: a run of days that goes on stores 4, an unchanged one stays at 3
// and a broken one falls back to 1.
constexpr int kDayBefore = 3;    // the stored day count before the start
// Not zero, so that a grant has to add to the store: 2 held plus 1 granted must give 3, where
// overwriting would leave 1.
constexpr int kSpinsBefore = 2;  // spins held before the start

// Runs the script alone in a bare scene, without the table. A case is fully described by what is
// in the settings and what the device clock shows when the scene loads.
class DailyCheck : public ::testing::TestWithParam<DayCase> {
protected:
    // Declared before app, so it is destroyed after it: the folder object outlives the app that
    // was given its path.
    TempDir dir;
    std::unique_ptr<App> app;

    // Settings and clock are set before the scene loads, because the script makes its check on
    // that start. It returns void because the fatal assertion inside needs that.
    void Start(const DayCase& c) {
        app = std::make_unique<App>(TestAppOptions(dir.path()));
        StoredSettings& s = app->settings();
        // An empty saved text writes none of the four keys, so a first start meets a store without
        // any daily data, not one holding an empty date.
        if (*c.saved) {
            s.SetString(SharedPreferences::dailyLoginSavedDate, c.saved);
            s.SetInt(SharedPreferences::dailyLoginDayNumber, kDayBefore);
            s.SetString(SharedPreferences::recievedDailyReward, "true");
            s.SetInt(SharedPreferences::allowedSpins, kSpinsBefore);
        }
        // The parsed result is dereferenced at once, so a case's now must be ISO text. Only saved
        // may come in another form.
        app->clock.SetDevice(*LocalDateTime::ParseIso(c.now));
        app->RegisterScene("Daily", [](App&, Scene& scene) {
            scene.CreateObject("DailyRewardScript").AddComponent<game::DailyRewardScript>();
        });
        ASSERT_TRUE(app->LoadSceneNow("Daily"));
        // The first argument goes up by one for each frame of the same app, which is why the later
        // starts pass 2 and 3.
        app->FixedFrame(1, 60);
    }
    void TearDown() override {
        if (app) app->Shutdown();
    }
};

TEST_P(DailyCheck, GrantsOneSpinOnTheFirstStartOfACalendarDay) {
    const DayCase& c = GetParam();
    Start(c);
    StoredSettings& s = app->settings();
    // A first start has no stored spins to build on. YearEnd expects 2 + 1 = 3, FirstStartEver 0 +
    // 1 = 1.
    const int before = *c.saved ? kSpinsBefore : 0;
    EXPECT_EQ(s.GetInt(SharedPreferences::allowedSpins), before + c.spinsGranted);
    EXPECT_EQ(s.GetInt(SharedPreferences::dailyLoginDayNumber, 1), c.dayNumber);
    // Without a grant the stored text must stay exactly as it was, even in an old form:
    // OldCultureSameDay still reads "25/12/2026 07:00:00" afterwards and is not converted to ISO.
    EXPECT_EQ(s.GetString(SharedPreferences::dailyLoginSavedDate), c.savedBecomesNow ? std::string(c.now) : c.saved);
    EXPECT_EQ(s.GetString(SharedPreferences::recievedDailyReward), "true");
    EXPECT_TRUE(app->log.Contains(std::string("C->\t") + c.now));
    EXPECT_TRUE(app->log.Contains(std::string("Current date: ") + c.now));

    // A second start on the same day grants nothing more.
    const int held = s.GetInt(SharedPreferences::allowedSpins);
    // The clock has not moved, so this start sees the same now. It runs for the cases without a
    // grant too, where the clock may still be behind the stored date.
    app->LoadSceneNow("Daily");
    app->FixedFrame(2, 60);
    EXPECT_EQ(s.GetInt(SharedPreferences::allowedSpins), held);
}

// Calendar dates decide, not hours passed. Two minutes over midnight make a new day and raise the
// count from 3 to 4. TwoDaysLater is only 24 hours and 2 minutes, yet it skips a date, so it still
// grants a spin but restarts the count at 1. The same or an earlier date grants nothing and leaves
// the store alone. The texts in old forms have a day above 12, so day and month cannot be swapped
// when read.
INSTANTIATE_TEST_SUITE_P(
    Dates, DailyCheck,
    ::testing::Values(
        DayCase{"FirstStartEver", "", "2026-12-24T09:30:00", 1, 1, true},
        DayCase{"SameDayLater", "2026-12-24T08:00:00", "2026-12-24T23:59:59", 0, kDayBefore, false},
        DayCase{"OneMinuteAfterMidnight", "2026-12-24T23:59:00", "2026-12-25T00:01:00", 1, kDayBefore + 1, true},
        DayCase{"NextDayEarlierInTheDay", "2026-12-24T22:00:00", "2026-12-25T06:00:00", 1, kDayBefore + 1, true},
        DayCase{"MonthEnd", "2026-04-30T20:00:00", "2026-05-01T07:00:00", 1, kDayBefore + 1, true},
        DayCase{"YearEnd", "2026-12-31T23:30:00", "2027-01-01T00:10:00", 1, kDayBefore + 1, true},
        DayCase{"IntoALeapDay", "2028-02-28T12:00:00", "2028-02-29T12:00:00", 1, kDayBefore + 1, true},
        DayCase{"OutOfALeapDay", "2028-02-29T12:00:00", "2028-03-01T12:00:00", 1, kDayBefore + 1, true},
        DayCase{"FebruaryEndWithoutALeapDay", "2027-02-28T12:00:00", "2027-03-01T12:00:00", 1, kDayBefore + 1, true},
        DayCase{"TwoDaysLater", "2026-12-24T23:59:00", "2026-12-26T00:01:00", 1, 1, true},
        DayCase{"AMonthLater", "2026-11-24T10:00:00", "2026-12-24T10:00:00", 1, 1, true},
        // Flying east moves the local clock forward over midnight: a new day.
        DayCase{"ZoneShiftEastOverMidnight", "2026-12-24T22:30:00", "2026-12-25T02:00:00", 1, kDayBefore + 1, true},
        // Flying west moves it back before midnight: the same day as far as the device knows.
        DayCase{"ZoneShiftWestBeforeMidnight", "2026-12-25T00:30:00", "2026-12-24T21:45:00", 0, kDayBefore, false},
        DayCase{"ClockSetBackADay", "2026-12-25T08:00:00", "2026-12-24T08:00:00", 0, kDayBefore, false},
        DayCase{"ClockSetBackAYear", "2027-12-25T08:00:00", "2026-12-25T08:00:00", 0, kDayBefore, false},
        // Texts older versions stored in the device's culture are still read.
        DayCase{"OldCultureMonthFirst", "12/24/2026 10:00:00 PM", "2026-12-25T08:00:00", 1, kDayBefore + 1, true},
        DayCase{"OldCultureDayFirst", "24.12.2026 22:00:00", "2026-12-25T08:00:00", 1, kDayBefore + 1, true},
        DayCase{"OldCultureSameDay", "25/12/2026 07:00:00", "2026-12-25T08:00:00", 0, kDayBefore, false}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

// Borrows Start and the members without the table of dates. GetParam has no value in a plain
// TEST_F, so the test hands Start a case of its own.
class DailyUnreadable : public DailyCheck {};

TEST_F(DailyUnreadable, ATextThatIsNoDateStartsAgainTomorrow) {
    // Left alone such a text would block every later day: today counts as a granted first day.
    Start({"", "", "2026-12-24T10:00:00", 0, 0, false});
    StoredSettings& s = app->settings();
    // Replaces the valid date that the first start has just stored.
    s.SetString(SharedPreferences::dailyLoginSavedDate, "last Tuesday");
    // Takes back the spin of that first start, so the 0 expected below proves that the unreadable
    // date granted nothing.
    s.SetInt(SharedPreferences::allowedSpins, 0);
    app->LoadSceneNow("Daily");
    app->FixedFrame(2, 60);
    EXPECT_EQ(s.GetInt(SharedPreferences::allowedSpins), 0);
    // Today's date and day number 1 are stored although no spin was given. This is what lets the
    // next morning count as the following day.
    EXPECT_EQ(s.GetString(SharedPreferences::dailyLoginSavedDate), "2026-12-24T10:00:00");
    EXPECT_EQ(s.GetInt(SharedPreferences::dailyLoginDayNumber), 1);
    EXPECT_TRUE(
        app->log.Contains("dailyLoginSavedDate \"last Tuesday\" is not a date; the daily spin starts again "
                          "tomorrow"));

    // One date after the repaired one: the spin comes back and the day number goes from 1 to 2, as
    // after an ordinary first day.
    app->clock.SetDevice(*LocalDateTime::ParseIso("2026-12-25T09:00:00"));
    app->LoadSceneNow("Daily");
    app->FixedFrame(3, 60);
    EXPECT_EQ(s.GetInt(SharedPreferences::allowedSpins), 1);
    EXPECT_EQ(s.GetInt(SharedPreferences::dailyLoginDayNumber), 2);
}

// ---- On the table -------------------------------------------------------------------------

class SpinsOnTheTable : public ::testing::Test {
protected:
    TableFixture t;
    game::DailyRewardScript* daily = nullptr;
    StoredSettings& settings() { return t.app().settings(); }
    // Gives the first object of that name, or null when there is none. Callers that dereference it
    // rely on the object being in the table scene.
    GameObject* Object(const std::string& name) {
        auto all = t.app().scene().FindAll(name, true);
        return all.empty() ? nullptr : all.front();
    }
    // Asks for activity in the hierarchy, so an object under a hidden parent counts as hidden. A
    // name that is not found counts as hidden too.
    bool Shown(const std::string& name) {
        GameObject* o = Object(name);
        return o && o->ActiveInHierarchy();
    }
    // The frame is needed: badge and buttons follow the stored number during an update, so checks
    // made straight after the write would see the old state.
    void SetSpins(int n) {
        settings().SetInt(SharedPreferences::allowedSpins, n);
        t.Frame();
    }
    // The fixture has already started the table with a first daily check, so a test begins with
    // one spin held unless it sets another number.
    void SetUp() override {
        daily = t.app().scene().FindObjectOfType<game::DailyRewardScript>();
        ASSERT_NE(daily, nullptr);
        t.ClearTable();
    }
};

// The entry and the offer button exclude each other: with spins the wheel can be entered, at 0
// only the offer is left. The last step goes from 0 to -1 and expects the picture of 0 to stay.
TEST_F(SpinsOnTheTable, TheFirstStartGrantsASpinThatTheBadgeCounts) {
    EXPECT_EQ(settings().GetInt(SharedPreferences::allowedSpins), 1);
    EXPECT_TRUE(Shown("WheelEntryButton"));
    EXPECT_TRUE(Shown("SpinBadge"));
    EXPECT_FALSE(Shown("GetSpinButton"));
    SetSpins(12);
    EXPECT_EQ(Object("SpinBadgeCount")->GetComponent<Text>()->text, "12");
    SetSpins(0);
    EXPECT_FALSE(Shown("WheelEntryButton"));
    EXPECT_FALSE(Shown("SpinBadge"));
    EXPECT_TRUE(Shown("GetSpinButton"));
    // A count below zero changes nothing.
    SetSpins(-1);
    EXPECT_TRUE(Shown("GetSpinButton"));
    EXPECT_FALSE(Shown("WheelEntryButton"));
}

TEST_F(SpinsOnTheTable, TheEntryOpensTheWheelReadyToSpin) {
    t.app().QueuePress("WheelEntryButton");
    t.Frames(2);
    EXPECT_TRUE(Shown("SpinWheelPanel"));
    // Opening the wheel through its entry sets this flag; opening the offer does not, as the test
    // without spins checks.
    EXPECT_EQ(settings().GetString(SharedPreferences::SpinFromButton), "true");
    EXPECT_EQ(t.Logged("********forspinwheel****"), 1);
    // The open wheel counts as a menu. Closing it has to bring the mode back to Playing, which the
    // next test checks.
    EXPECT_EQ(t.gm().gameMode, game::GameMode::ViewMenu);
    EXPECT_EQ(game::SpinWeelManager::instance->actionState, game::ActionState::Start);
    EXPECT_FALSE(Shown("GetASpinPanel"));
}

TEST_F(SpinsOnTheTable, TheWheelCanBeLeftBeforeASpinWithTheSpinKept) {
    t.app().QueuePress("WheelEntryButton");
    t.Frames(2);
    ASSERT_TRUE(Shown("WheelCloseButton"));
    t.app().QueuePress("WheelCloseButton");
    t.Frames(2);
    EXPECT_FALSE(Shown("SpinWheelPanel"));
    EXPECT_EQ(t.gm().gameMode, game::GameMode::Playing);
    // Opening the wheel does not cost the spin, so leaving before the start still finds 1 in the
    // store.
    EXPECT_EQ(settings().GetInt(SharedPreferences::allowedSpins), 1);
    // Once spinning, the screen can no longer be left.
    t.app().QueuePress("WheelEntryButton");
    t.Frames(2);
    t.app().QueuePress("WheelStartButton");
    t.Frames(2);
    EXPECT_FALSE(Shown("WheelCloseButton"));
}

TEST_F(SpinsOnTheTable, WithoutSpinsTheSpinButtonOpensTheOfferInstead) {
    SetSpins(0);
    t.app().QueuePress("GetSpinButton");
    t.Frames(2);
    EXPECT_TRUE(Shown("GetASpinPanel"));
    EXPECT_FALSE(Shown("SpinWheelPanel"));
    EXPECT_EQ(settings().GetString(SharedPreferences::SpinFromButton), "");
    t.app().QueuePress("GetASpinCloseButton");
    t.Frames(2);
    EXPECT_FALSE(Shown("GetASpinPanel"));
}

struct BuyCase {
    const char* name;
    int purse;
    int purseAfter;
    // Also tells which way the purchase went: 0 means that no spin was bought and the coin shop
    // must be open.
    int spinsAfter;
};

// SpinsOnTheTable is already a test class, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class BuyASpin : public SpinsOnTheTable, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyASpin, CostsTwentyCoinsOrSendsToTheShop) {
    // With no spins held the offer button is the one on show, so this has to come before the
    // press.
    SetSpins(0);
    t.app().QueuePress("GetSpinButton");
    t.Frames(2);
    t.SetPurse(GetParam().purse);
    t.app().QueuePress("GetASpinBuyButton");
    t.Frames(2);
    EXPECT_EQ(t.Purse(), GetParam().purseAfter);
    EXPECT_EQ(settings().GetInt(SharedPreferences::allowedSpins), GetParam().spinsAfter);
    EXPECT_FALSE(Shown("GetASpinPanel"));
    // The offer closes in both outcomes, and the shop opens only when the coins were short.
    EXPECT_EQ(Shown("CoinsShop"), GetParam().spinsAfter == 0) << "a short purse goes to the coin shop";
}

// The price is met exactly at 20, which leaves 0. 55 leaves 35, while 19 is one short and stays
// untouched.
INSTANTIATE_TEST_SUITE_P(Purses, BuyASpin,
                         ::testing::Values(BuyCase{"Twenty", 20, 0, 1}, BuyCase{"Plenty", 55, 35, 1},
                                           BuyCase{"Nineteen", 19, 19, 0}, BuyCase{"Empty", 0, 0, 0}),
                         [](const ::testing::TestParamInfo<BuyCase>& info) { return std::string(info.param.name); });

TEST_F(SpinsOnTheTable, WithoutACoinShopAShortPurseIsReported) {
    daily->coinShop = {};
    t.SetPurse(5);
    // Calls the purchase directly, without opening the offer. Five coins are below the price of
    // 20, so the script turns to the shop, finds the reference empty and logs it. The spin from
    // the first start remains.
    daily->GetASpingBtns(1);
    EXPECT_EQ(t.Logged("coinShop is not assigned!"), 1);
    EXPECT_EQ(settings().GetInt(SharedPreferences::allowedSpins), 1);
}

TEST_F(SpinsOnTheTable, AnUnknownOfferButtonIsReported) {
    const int spins = settings().GetInt(SharedPreferences::allowedSpins);
    // A number that belongs to no button ends in the log line and must not change the spins held.
    daily->GetASpingBtns(3);
    EXPECT_EQ(t.Logged("*ERROR* - Check"), 1);
    EXPECT_EQ(settings().GetInt(SharedPreferences::allowedSpins), spins);
}

}  // namespace
}  // namespace bt::test
