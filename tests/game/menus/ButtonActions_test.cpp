// The panel switcher's button table, case by case: a button name pressed on a panel, the panels
// shown afterwards, the log line and the stored keys.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/platform/App.h"
#include "game/menus/ButtonActionsScript.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

using game::ButtonActionsScript;

// The switcher's panels, by field name; each is an object of that name in the test scene.
const std::vector<std::pair<std::string, ObjectRef ButtonActionsScript::*>> kPanels = {
    {"CentralUIPanel", &ButtonActionsScript::CentralUIPanel},
    {"LeftUIPanel", &ButtonActionsScript::LeftUIPanel},
    {"RightUIPanel", &ButtonActionsScript::RightUIPanel},
    {"InfoViewPanel", &ButtonActionsScript::InfoViewPanel},
    {"CoinsShop", &ButtonActionsScript::CoinsShop},
    {"LevelUpViewPanel", &ButtonActionsScript::LevelUpViewPanel},
    {"MenuPanel", &ButtonActionsScript::MenuPanel},
    {"PrizeCollectPanel", &ButtonActionsScript::PrizeCollectPanel},
    {"PrizePanel", &ButtonActionsScript::PrizePanel},
    {"PrizeDownPanel", &ButtonActionsScript::PrizeDownPanel},
    {"SpetialPanel", &ButtonActionsScript::SpetialPanel},
    {"StartUIPanel", &ButtonActionsScript::StartUIPanel},
    {"StartSalePanel", &ButtonActionsScript::StartSalePanel},
    {"ShopAlertPanel", &ButtonActionsScript::ShopAlertPanel},
    {"CoinAlertPanel", &ButtonActionsScript::CoinAlertPanel},
    {"RateUsPanel", &ButtonActionsScript::RateUsPanel},
    {"Prize_UIController", &ButtonActionsScript::Prize_UIController},
    {"NotifButton0", &ButtonActionsScript::NotifButton0},
    {"NotifButton1", &ButtonActionsScript::NotifButton1},
    {"Help", &ButtonActionsScript::Help},
    {"RateusBtn", &ButtonActionsScript::RateusBtn},
};

using Names = std::set<std::string>;
// These four panels make up the table in play. StartUIPanelButton must show exactly this set, and
// most rows below start from it or return to it.
const Names kPlay = {"CentralUIPanel", "LeftUIPanel", "RightUIPanel", "InfoViewPanel"};
// The first set is taken by value, so the shared constants stay as they are. A name in both sets
// is kept once.
Names Plus(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Builds an app whose only scene holds the script and one object for each row of kPanels. Each
// test makes its own, so panels, log lines and stored keys never carry over from one row to the
// next.
class Switcher {
public:
    Switcher() {
        app_ = std::make_unique<App>(TestAppOptions(dir_.path()));
        // The builder runs inside LoadSceneNow below, and only then does switcher_ stop being
        // null. The scene owns the component, so the pointer is good only while that scene is
        // loaded.
        app_->RegisterScene("Panels", [this](App&, Scene& scene) {
            GameObject& o = scene.CreateObject("ButtonActions");
            switcher_ = &o.AddComponent<ButtonActionsScript>();
            // The pointer-to-member in each row lets one loop fill the fields here, and lets
            // ShowOnly and Shown reach the same objects later without looking them up by name.
            for (const auto& [name, field] : kPanels) switcher_->*field = scene.CreateObject(name).Ref();
        });
        app_->LoadSceneNow("Panels");
        // Objects the scene shows only on demand start hidden, as the game's scene has them.
        for (auto field : {&ButtonActionsScript::Help, &ButtonActionsScript::NotifButton0,
                           &ButtonActionsScript::NotifButton1, &ButtonActionsScript::RateusBtn})
            (switcher_->*field).Get()->SetActive(false);
        // This uses up frame 1, so a test that runs more frames goes on from 2.
        app_->FixedFrame(1, 60);  // Start: the start screen alone
    }
    // The body of a destructor runs before the members go, so the app is shut down while its
    // temporary directory still exists.
    ~Switcher() { app_->Shutdown(); }

    App& app() { return *app_; }
    ButtonActionsScript& switcher() { return *switcher_; }

    // Sets every panel one way or the other, so nothing that the first frame left showing leaks
    // into a row's starting state.
    void ShowOnly(const Names& shown) {
        for (const auto& [name, field] : kPanels) (switcher_->*field).Get()->SetActive(shown.count(name) > 0);
    }
    // Returns the full set of visible panels. Comparing it with an expected set therefore also
    // fails on a panel that should have been hidden.
    Names Shown() const {
        Names out;
        for (const auto& [name, field] : kPanels)
            if ((switcher_->*field).Get()->ActiveInHierarchy()) out.insert(name);
        return out;
    }
    // The handlers tell buttons apart by the sender's name, so a bare object with that name stands
    // in for the button. A failed ASSERT leaves only this helper, and the calling test runs on.
    void Press(const std::string& handler, const std::string& button) {
        GameObject& sender = app_->scene().CreateObject(button);
        ASSERT_TRUE(switcher_->OnUiEvent(handler, sender)) << handler;
    }
    // Searches the whole log, start-up included, for an entry with the same level and the same
    // full text. "*Unexpected*" logged as Info does not satisfy a row that expects it as Error.
    bool Logged(LogLevel level, const std::string& text) const {
        const auto& e = app_->log.Entries();
        return std::any_of(e.begin(), e.end(), [&](const LogEntry& x) { return x.level == level && x.text == text; });
    }

private:
    // Declared before app_, so it is built first and removed last. The app is given this path when
    // it is constructed.
    TempDir dir_;
    std::unique_ptr<App> app_;
    ButtonActionsScript* switcher_ = nullptr;
};

// The constructor hides just four objects by hand. The other panels missing from this set were
// hidden by the script in its first frame.
TEST(ButtonActions, AtStartOnlyTheStartScreenShows) {
    Switcher s;
    EXPECT_EQ(s.Shown(), Names{"StartUIPanel"});
}

// One press: the panels set up beforehand, the complete set expected afterwards, and optionally a
// log line and a key that must hold "true".
struct Case {
    const char* label;
    const char* handler;
    const char* button;
    Names before;
    Names after;
    LogLevel level = LogLevel::Info;
    const char* log = nullptr;  // null: the handler writes nothing
    // Null means the row makes no claim about stored settings.
    const char* storedKey = nullptr;
};

// GoogleTest finds this overload by argument lookup and names a failing row by its label instead
// of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class ButtonTable : public ::testing::TestWithParam<Case> {};

TEST_P(ButtonTable, ShowsThePanelsLogsAndStores) {
    const Case& c = GetParam();
    Switcher s;
    s.ShowOnly(c.before);
    // Counted after the panels are set and just before the press, so the start-up lines do not
    // affect the comparison below.
    const size_t logged = s.app().log.Entries().size();
    s.Press(c.handler, c.button);
    EXPECT_EQ(s.Shown(), c.after);
    // A row without a log line is held to silence only for the two handlers named below. For the
    // others, such as RightFreeGames or RateNo, the panels alone decide.
    if (c.log) {
        EXPECT_TRUE(s.Logged(c.level, c.log)) << "expected log line: " << c.log;
    } else if (std::string(c.handler) == "StartSalePanelButtons" || std::string(c.handler) == "CoinsShopButtons") {
        EXPECT_EQ(s.app().log.Entries().size(), logged) << "these two handlers pass unknown buttons silently";
    }
    if (c.storedKey) {
        EXPECT_EQ(s.app().settings().GetString(c.storedKey), "true");
    }
}

const Names kStart = {"StartUIPanel"};
const Names kSale = {"StartUIPanel", "StartSalePanel"};
// Objects in one source file are initialised from top to bottom, so a set built with Plus must
// come after the sets it uses, and kCases after them all.
const Names kShopAlert = Plus(kPlay, {"ShopAlertPanel"});
// The on and off states differ in one object: NotifButton1 shows while notifications are on and
// NotifButton0 while they are off. Pressing "5.Notification" swaps the first for the second.
const Names kMenuOn = Plus(kPlay, {"MenuPanel", "NotifButton1"});
const Names kMenuOff = Plus(kPlay, {"MenuPanel", "NotifButton0"});
const Names kPrize = Plus(kPlay, {"PrizePanel"});
const Names kPrizeHelp = Plus(kPrize, {"Help"});
const Names kRate = Plus(kPlay, {"RateUsPanel"});

// Each "after" set is complete. MenuCoinsKey starts with the four play panels, MenuPanel and
// NotifButton1, and ends with SpetialPanel and NotifButton1, so five panels must go and one must
// appear.
const Case kCases[] = {
    {"SaleClose", "StartSalePanelButtons", "CloseButton", kSale, Plus(kStart, kPlay), LogLevel::Info, "CloseButton"},
    {"SaleGetCoins", "StartSalePanelButtons", "GetCoinsButton", kSale, {"CoinsShop"}, LogLevel::Info, "GetCoins"},
    {"SaleOther", "StartSalePanelButtons", "Banner", kSale, kSale},
    {"RightShop", "RightUIPanelButtons", "CoinsShopButton", kPlay, {"CoinsShop"}, LogLevel::Info, "1"},
    {"RightFreeGames", "RightUIPanelButtons", "FreeGameBtn", kPlay, kPlay},
    {"RightFreeCoins", "RightUIPanelButtons", "FreeCoinsBtn", kPlay, kPlay},
    {"RightOther", "RightUIPanelButtons", "Gift", kPlay, kPlay, LogLevel::Error, "*Unexpected*"},
    {"LeftPrize", "LeftUIPanelButtons", "PrizeButton", kPlay, kPrize, LogLevel::Info, "PrizeButton"},
    {"LeftMenu", "LeftUIPanelButtons", "SpetialButton", kPlay, Plus(kPlay, {"MenuPanel"}), LogLevel::Info,
     "SpetialButton"},
    {"LeftOther", "LeftUIPanelButtons", "Menu", kPlay, kPlay, LogLevel::Error, "*Unexpected*"},
    {"ShopBack", "CoinsShopButtons", "BackButton", {"CoinsShop"}, kPlay, LogLevel::Info, "BackButton"},
    {"ShopBackToTheStartScreen",
     "CoinsShopButtons",
     "BackButton",
     {"CoinsShop", "StartUIPanel"},
     kStart,
     LogLevel::Info,
     "BackButton"},
    {"ShopPack120", "CoinsShopButtons", "120Button", {"CoinsShop"}, {"CoinsShop"}, LogLevel::Info, "120Button"},
    {"ShopPack1050", "CoinsShopButtons", "1050Button", {"CoinsShop"}, {"CoinsShop"}, LogLevel::Info, "1050Button"},
    {"ShopOther", "CoinsShopButtons", "Title", {"CoinsShop"}, {"CoinsShop"}},
    {"AlertFreeCoins", "ShopAlertButtons", "FreeCoinsButton", kShopAlert, kPlay, LogLevel::Error, "---MoreCoins"},
    {"AlertShop", "ShopAlertButtons", "ShopButton", kShopAlert, {"CoinsShop"}, LogLevel::Info, "* ShopButton *"},
    {"AlertRate", "ShopAlertButtons", "RateUsButton", Plus(kShopAlert, {"RateUsPanel"}), kShopAlert, LogLevel::Info,
     "* RateUsButton *", "RateUsDone"},
    {"AlertOther", "ShopAlertButtons", "CloseButton", kShopAlert, kShopAlert, LogLevel::Info, "*Unexpected*"},
    {"MenuBack", "MenuPanelButtons", "BackButton", kMenuOn, Plus(kPlay, {"NotifButton1"}), LogLevel::Info,
     "BackButton"},
    {"MenuCoinsKey",
     "MenuPanelButtons",
     "1.CoinsKey",
     kMenuOn,
     {"SpetialPanel", "NotifButton1"},
     LogLevel::Info,
     "1.CoinsKey"},
    {"MenuFacebook", "MenuPanelButtons", "2.Facebook", kMenuOn, kMenuOn, LogLevel::Info, "2.Facebook"},
    {"MenuMoreGamesWithoutAds", "MenuPanelButtons", "3.MoreGames", kMenuOn, kMenuOn, LogLevel::Error,
     "AdManager not found!"},
    {"MenuGameCenterWithoutAds", "MenuPanelButtons", "4.GameCenter", kMenuOn, kMenuOn, LogLevel::Error,
     "AdManager not found!"},
    {"MenuNotifyOff", "MenuPanelButtons", "5.Notification", kMenuOn, kMenuOff, LogLevel::Info, "5.Notification"},
    {"MenuNotifyOn", "MenuPanelButtons", "5.Notification0", kMenuOff, kMenuOn, LogLevel::Info, "5.Notification0"},
    {"MenuOther", "MenuPanelButtons", "Title", kMenuOn, kMenuOn, LogLevel::Info, "*Unexpected*"},
    {"SpecialBack", "SpetialPanelButtons", "BackButton", {"SpetialPanel"}, {"MenuPanel"}, LogLevel::Info, "Back"},
    {"SpecialOther", "SpetialPanelButtons", "Key", {"SpetialPanel"}, {"SpetialPanel"}, LogLevel::Error, "*Unexpected*"},
    {"PrizeBack", "PrizePanelButtons", "BackButton", kPrize, kPlay, LogLevel::Info, "BackButton"},
    {"PrizeHelpOpens", "PrizePanelButtons", "HelpButton", kPrize, kPrizeHelp, LogLevel::Info, "HelpButton"},
    {"PrizeHelpStaysOpen", "PrizePanelButtons", "HelpButton", kPrizeHelp, kPrizeHelp, LogLevel::Info, "HelpButton"},
    {"PrizeHelpCloses", "PrizePanelButtons", "CloseHelp", kPrizeHelp, kPrize, LogLevel::Info, "Help"},
    // Begins with "HelpBu" and ends with "elp": the prefix row comes first.
    {"PrizeHelpPrefixWins", "PrizePanelButtons", "HelpButtonHelp", kPrize, kPrizeHelp, LogLevel::Info, "HelpButton"},
    {"PrizeOther", "PrizePanelButtons", "Sell", kPrize, kPrize, LogLevel::Error, "*Unexpected*"},
    {"RateYes", "RateUsPanelButtons", "Yes", kRate, kPlay, LogLevel::Info, nullptr, "RateUsDone"},
    {"RateNo", "RateUsPanelButtons", "No", kRate, kPlay},
    {"RateOther", "RateUsPanelButtons", "yes", kRate, kRate, LogLevel::Error, "*Unexpected*"},
};

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ButtonTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

TEST(ButtonActions, StartButtonHidesTheStartScreenAndShowsThePlayPanels) {
    Switcher s;
    // Called directly because this handler takes no sender, unlike those in the table.
    s.switcher().StartUIPanelButton();
    EXPECT_EQ(s.Shown(), kPlay);
}

TEST(ButtonActions, TheRateButtonPulsesWhileItShows) {
    Switcher s;
    // Get also returns an object that is hidden, so the pointer can be taken before the button is
    // shown.
    GameObject* rate = s.switcher().RateusBtn.Get();  // hidden since the scene was built
    s.app().FixedFrame(2, 60);
    EXPECT_EQ(s.app().tweens().Count(), 0u) << "a hidden button is left at the scale the screen scaling finds";
    rate->SetActive(true);
    float biggest = 0;
    // Frames 3 to 152 are 150 frames, or 2.5 seconds at 60 a second.
    for (uint64_t f = 3; f < 3 + 150; ++f) {
        s.app().FixedFrame(f, 60);
        // Keeping the maximum spares the test from knowing which frame holds the peak of a punch.
        biggest = std::max(biggest, rate->transform().localScale.x);
        EXPECT_LE(s.app().tweens().Count(), 1u) << "asking again while a punch runs starts no second one";
    }
    EXPECT_GT(biggest, 1.2f) << "it punches, and keeps punching past the first second";
}

}  // namespace
}  // namespace bt::test
