// The small menu behaviours on the real table: menu switches and the rating counter, the
// notification switch and the table's flag, screens that set the table's mode, objects that follow
// a screen, a screen that closes itself and its rate button, and the rate-for-coins button.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "game/menus/CloseThroughTime.h"
#include "game/menus/DisableEnableMenu.h"
#include "game/menus/EnableDisableGo.h"
#include "game/menus/MenuPanelButton.h"
#include "game/menus/MenuPanelView.h"
#include "game/menus/SetGameMode.h"
#include "game/menus/ShowFreeCoin.h"
#include "game/screen/UIButton.h"
#include "game/table/GameManager.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

using game::GameMode;
using game::MenuPanelButton;

// Every test gets a fresh table through the fixture member. The objects under test are added to
// its live scene, so the widgets work with the real GameManager and settings.
class MenuWidgets : public ::testing::Test {
protected:
    // Pass false for a screen whose behaviour starts on being shown: the test can then add
    // components first and choose the moment of showing.
    GameObject& Make(const std::string& name, bool active = true) {
        GameObject& o = t.app().scene().CreateObject(name);
        o.SetActive(active);
        return o;
    }
    // RequireReceiver asks for a component that handles the press, so a button set up without one
    // does not pass unnoticed. The frame afterwards lets the effects of the press settle.
    void Press(GameObject& button) {
        game::SendPress(button, game::SendMessageOptions::RequireReceiver);
        t.Frame();
    }
    StoredSettings& Settings() { return t.app().settings(); }

    TableFixture t;
};

// ---- Menu switches and the rating counter -------------------------------------------------

struct SwitchCase {
    const char* name;
    // Only the Back state may touch the counter. The coinskey row shows that another state opens
    // and closes menus just the same.
    MenuPanelButton::ButtonState state;
    int normal;   // "rateCounterAtNormal"; -1: never stored
    int counter;  // "rateCounter" afterwards
};

// MenuWidgets is already a Test, so the parameter comes from WithParamInterface. TestWithParam
// would bring in a second Test base.
class MenuSwitch : public MenuWidgets, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MenuSwitch, ShowsOpensHidesClosesAndOnlyBackSetsTheRatingCounter) {
    const SwitchCase& c = GetParam();
    // Fixes the starting value, so the coinskey row's expected 30000 means that the counter was
    // left alone.
    ASSERT_EQ(Settings().GetInt("rateCounter"), 30000) << "as every start leaves it";
    // With -1 the key stays unwritten, and a Back press must then bring the counter to 0.
    if (c.normal >= 0) Settings().SetInt("rateCounterAtNormal", c.normal);
    GameObject& opened = Make("Opened", false);
    GameObject& closed = Make("Closed");
    GameObject& both = Make("Both", false);
    GameObject& gone = Make("Gone", false);
    GameObject& button = Make("MenuButton");
    button.AddComponentWith<MenuPanelButton>([&](MenuPanelButton& m) {
        m.buttonState = c.state;
        m.OpenMenu = {opened.Ref(), gone.Ref(), both.Ref()};
        m.ClosedMenu = {closed.Ref(), both.Ref()};
    });
    // Its reference stays in OpenMenu between two live ones. The press has to step over it and
    // still reach the closing list, which the check on "Closed" proves.
    t.app().scene().Destroy(gone);
    t.Frame();
    Press(button);
    EXPECT_TRUE(opened.ActiveSelf());
    EXPECT_FALSE(closed.ActiveSelf());
    // This holds because the opening list is worked through before the closing list. Swapping the
    // two would leave the object showing.
    EXPECT_FALSE(both.ActiveSelf()) << "an object in both lists ends hidden";
    EXPECT_EQ(Settings().GetInt("rateCounter"), c.counter);
}

// With a normal value of 7, Back takes the counter from 30000 to 7, while coinskey leaves it at
// 30000.
INSTANTIATE_TEST_SUITE_P(States, MenuSwitch,
                         ::testing::Values(SwitchCase{"BackOnAFirstRun", MenuPanelButton::ButtonState::Back, -1, 0},
                                           SwitchCase{"BackWithANormalValue", MenuPanelButton::ButtonState::Back, 7, 7},
                                           SwitchCase{"CoinsKey", MenuPanelButton::ButtonState::coinskey, 7, 30000}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(MenuWidgets, AGroupSwitchActsWhateverItsStateSays) {
    Settings().SetInt("rateCounterAtNormal", 12);
    GameObject& opened = Make("Opened", false);
    GameObject& closed = Make("Closed");
    GameObject& button = Make("SwitchButton");
    button.AddComponentWith<game::DisableEnableMenu>([&](game::DisableEnableMenu& d) {
        // Even in the Disable state a press opens one list, closes the other and copies the normal
        // value, here 12, into the counter.
        d.actionState = game::DisableEnableMenu::ActionState::Disable;
        d.OpenMenu = {opened.Ref()};
        d.ClosedMenu = {closed.Ref()};
    });
    Press(button);
    EXPECT_TRUE(opened.ActiveSelf());
    EXPECT_FALSE(closed.ActiveSelf());
    EXPECT_EQ(Settings().GetInt("rateCounter"), 12);
}

// ---- The notification switch --------------------------------------------------------------

TEST_F(MenuWidgets, TheSwitchShowsTheFlagAndPressingItFlipsIt) {
    ASSERT_TRUE(t.gm().Notification);
    // Created hidden, so the view first appears through reopen, when both switches are already in
    // place.
    GameObject& menu = Make("Menu", false);
    GameObject& on = t.app().scene().CreateObject("SwitchOn", &menu);
    GameObject& off = t.app().scene().CreateObject("SwitchOff", &menu);
    on.AddComponentWith<MenuPanelButton>(
        [](MenuPanelButton& m) { m.buttonState = MenuPanelButton::ButtonState::NotifyOn; });
    off.AddComponentWith<MenuPanelButton>(
        [](MenuPanelButton& m) { m.buttonState = MenuPanelButton::ButtonState::NotifyOff; });
    menu.AddComponentWith<game::MenuPanelView>([&](game::MenuPanelView& v) {
        v.NotifyOn = on.Ref();
        v.NotifyOff = off.Ref();
    });
    // Hiding first makes the following SetActive(true) a real change even when the menu is already
    // open. The view picks the switch to show on such a change.
    auto reopen = [&] {
        menu.SetActive(false);
        menu.SetActive(true);
        t.Frame();
    };
    reopen();
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());

    // Each switch shows the present state, so pressing the "on" switch turns the flag off and
    // brings up the other one.
    Press(on);
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
    EXPECT_FALSE(t.gm().Notification);
    reopen();
    EXPECT_FALSE(on.ActiveSelf()) << "the menu opens on the switch as it was left";
    EXPECT_TRUE(off.ActiveSelf());

    Press(off);
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
    EXPECT_TRUE(t.gm().Notification);
}

TEST_F(MenuWidgets, WithoutAMenuViewTheSwitchChangesNothing) {
    GameObject& menu = Make("Menu");
    // Making a view and then destroying it leaves the static instance null. The ASSERT below
    // confirms this before the press relies on it.
    menu.AddComponent<game::MenuPanelView>();
    t.Frame();
    t.app().scene().Destroy(menu);
    t.Frame();
    ASSERT_EQ(game::MenuPanelView::instance, nullptr);
    GameObject& button = Make("SwitchOn");
    button.AddComponentWith<MenuPanelButton>(
        [](MenuPanelButton& m) { m.buttonState = MenuPanelButton::ButtonState::NotifyOn; });
    Press(button);
    EXPECT_TRUE(t.gm().Notification);
    // The button stays visible too, since no view is there to swap it for its partner.
    EXPECT_TRUE(button.ActiveSelf());
}

// ---- Screens and the table's mode ---------------------------------------------------------

TEST_F(MenuWidgets, AScreenSetsItsModeWhileShownAndPlayingWhenItHides) {
    GameObject& screen = Make("Screen", false);
    screen.AddComponentWith<game::SetGameMode>(
        [](game::SetGameMode& m) { m.setMode = game::SetGameMode::SetMode::ViewMenu; });
    screen.SetActive(true);
    // Read without running a frame, so the mode has to change within SetActive itself. The same
    // goes for the check after hiding.
    EXPECT_EQ(t.gm().gameMode, GameMode::ViewMenu);
    // A third mode is put in between, so ending in Playing can be neither a value left over nor
    // one saved and restored.
    t.gm().gameMode = GameMode::Welcome;
    screen.SetActive(false);
    EXPECT_EQ(t.gm().gameMode, GameMode::Playing) << "whatever the mode was before";
}

TEST_F(MenuWidgets, ObjectsComeAndGoWithTheirScreen) {
    GameObject& screen = Make("Screen", false);
    GameObject& a = Make("A", false);
    GameObject& b = Make("B", false);
    screen.AddComponentWith<game::EnableDisableGo>([&](game::EnableDisableGo& e) {
        e.EnableObjects = {a.Ref(), b.Ref()};
    });
    screen.SetActive(true);
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
    // Destroyed while the screen is showing, so the list holds a dead reference by the time the
    // screen hides.
    t.app().scene().Destroy(b);
    t.Frame();
    screen.SetActive(false);
    EXPECT_FALSE(a.ActiveSelf()) << "the one left is hidden, the one gone is skipped";
}

// ---- A screen that closes itself, and its rate button -------------------------------------

struct CloseCase {
    const char* name;
    const char* rated;   // "RateUsDone"; null: never stored
    const char* custom;  // "CanshowCustomPopup"; null: never stored
    bool rateShown;
};

// Takes its parameter the same way as MenuSwitch, on top of the shared fixture.
class TimedClose : public MenuWidgets, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(TimedClose, ShowsTheRateButtonOnlyWhenAllowedAndClosesOnTime) {
    const CloseCase& c = GetParam();
    // A null leaves the key out of the settings altogether, which is a different case from storing
    // some other text.
    if (c.rated) Settings().SetString("RateUsDone", c.rated);
    if (c.custom) Settings().SetString("CanshowCustomPopup", c.custom);
    GameObject& panel = Make("Panel", false);
    GameObject& rate = t.app().scene().CreateObject("RateButton", &panel);
    // The button starts in the opposite of its expected state, so the panel has to set it in every
    // row, whether to show or to hide it.
    rate.SetActive(!c.rateShown);
    panel.AddComponentWith<game::CloseThroughTime>([&](game::CloseThroughTime& close) {
        close.time = 2.0f;
        close.rateUsButton = rate.Ref();
    });
    panel.SetActive(true);
    EXPECT_EQ(rate.ActiveSelf(), c.rateShown);
    // The checks at 1.9 and 2.1 seconds lie on either side of the 2-second close, leaving room for
    // frame steps.
    t.RunFor(1.9);
    EXPECT_TRUE(panel.ActiveSelf());
    t.RunFor(0.2);
    EXPECT_FALSE(panel.ActiveSelf());
}

// The button shows only in the row with "YES" and no rating stored. A stored "true" overrides that
// permission, and "yes" in small letters does not count as one.
INSTANTIATE_TEST_SUITE_P(Settings, TimedClose,
                         ::testing::Values(CloseCase{"NothingStored", nullptr, nullptr, false},
                                           CloseCase{"CustomPopupAllowed", nullptr, "YES", true},
                                           CloseCase{"AlreadyRated", "true", "YES", false},
                                           CloseCase{"AllowedInOtherLetters", "false", "yes", false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Counting from the first showing, its close would fall at 2.0 s. The panel is hidden at 1.0 and
// shown again at 1.5, so it is now due at 3.5. The checks come at 2.5, 3.4 and 3.6.
TEST_F(MenuWidgets, AScreenShownAgainAfterAnEarlyCloseGetsItsFullTime) {
    GameObject& panel = Make("Panel", false);
    panel.AddComponentWith<game::CloseThroughTime>([](game::CloseThroughTime& close) { close.time = 2.0f; });
    panel.SetActive(true);
    t.RunFor(1.0);
    panel.SetActive(false);  // closed by hand (its OK button)
    t.RunFor(0.5);
    panel.SetActive(true);
    t.RunFor(1.0);  // past the first showing's time
    EXPECT_TRUE(panel.ActiveSelf()) << "the first showing's close is not this one's";
    t.RunFor(0.9);
    EXPECT_TRUE(panel.ActiveSelf());
    t.RunFor(0.2);
    EXPECT_FALSE(panel.ActiveSelf());
}

// ---- Rate for coins -----------------------------------------------------------------------

TEST_F(MenuWidgets, EachRateForCoinsPressPaysAnother200) {
    // With no coins on the table, none can fall and change the purse during the frames that the
    // presses run.
    t.ClearTable();
    t.SetPurse(10);
    GameObject& button = Make("RateForCoins");
    button.AddComponent<game::ShowFreeCoin>();
    Press(button);
    Press(button);
    // The starting 10 plus two payments of 200. The stored "RateUsDone" does not stop the second
    // payment.
    EXPECT_EQ(t.Purse(), 410);
    EXPECT_EQ(Settings().GetString("RateUsDone"), "true");
}

}  // namespace
}  // namespace bt::test
