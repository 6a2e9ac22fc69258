// The panel switcher's button table: each handler tries its rows top to bottom, by the pressed
// button's name, and the first match acts.
#include "game/menus/ButtonActionsScript.h"

#include <string>
#include <utility>

#include "engine/gui/Button.h"
#include "engine/platform/App.h"
#include "game/menus/MenuLinks.h"
#include "game/menus/RateUS.h"
#include "game/persistence/ReadWriteDataManager.h"
#include "game/progression/ScoreManager.h"
#include "game/services/GameSettings.h"

namespace bt::game {
namespace {

// substr cuts at the end of the name, so a name shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }
// The size test must come first: with a shorter name the subtraction would wrap round and substr
// would throw.
bool EndsWith(std::string_view name, std::string_view suffix) {
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

void Show(const ObjectRef& ref) {
    if (GameObject* o = ref.Get()) o->SetActive(true);
}
void Hide(const ObjectRef& ref) {
    if (GameObject* o = ref.Get()) o->SetActive(false);
}
// Asks about the whole chain of parents: a panel that is active itself but sits under a hidden one
// does not count as visible, nor does an empty reference.
bool Visible(const ObjectRef& ref) {
    GameObject* o = ref.Get();
    return o && o->ActiveInHierarchy();
}

}  // namespace

// Maps the handler names of the scene bindings to members. The table's members all take the
// pressed object, so StartUIPanelButton and RateBtn go in through their From wrappers, which drop
// it.
bool ButtonActionsScript::OnUiEvent(std::string_view handler, GameObject& sender) {
    using S = ButtonActionsScript;
    return DispatchUiEvent(*this, handler, sender,
                           {{"StartUIPanelButton", &S::StartUIPanelButtonFrom},
                            {"StartSalePanelButtons", &S::StartSalePanelButtons},
                            {"RightUIPanelButtons", &S::RightUIPanelButtons},
                            {"LeftUIPanelButtons", &S::LeftUIPanelButtons},
                            {"CoinsShopButtons", &S::CoinsShopButtons},
                            {"ShopAlertButtons", &S::ShopAlertButtons},
                            {"MenuPanelButtons", &S::MenuPanelButtons},
                            {"SpetialPanelButtons", &S::SpetialPanelButtons},
                            {"PrizePanelButtons", &S::PrizePanelButtons},
                            {"RateUsPanelButtons", &S::RateUsPanelButtons},
                            {"RateBtn", &S::RateBtnFrom}});
}

// Whatever the scene was saved with, play begins from one known state: the listed panels go off
// and the start panel comes on. Help and the two notification buttons are not in the list and keep
// the state the scene gives them.
void ButtonActionsScript::Start() {
    for (const ObjectRef* panel :
         {&CentralUIPanel, &LeftUIPanel, &RightUIPanel, &InfoViewPanel, &CoinsShop, &LevelUpViewPanel, &MenuPanel,
          &PrizeCollectPanel, &SpetialPanel, &StartSalePanel, &ShopAlertPanel, &CoinAlertPanel, &RateUsPanel,
          &PrizePanel, &Prize_UIController, &PrizeDownPanel})
        Hide(*panel);
    Show(StartUIPanel);
    CallAdFacade(scene(), AdCall::ShowAdMobInterstitial);
}

void ButtonActionsScript::Update() {
    // Only while it shows: a hidden button's scale must stay as the screen scaling will find it.
    if (GameObject* rate = RateusBtn.Get(); rate && rate->ActiveInHierarchy())
        app().tweens().PunchScale(*rate, glm::vec3(0.5f), 1.0f);
}

// Empty references are skipped one by one, so a missing panel does not stop the others from
// changing.
void ButtonActionsScript::ShowPlayPanels(bool show) {
    for (const ObjectRef* panel : {&CentralUIPanel, &LeftUIPanel, &RightUIPanel, &InfoViewPanel})
        show ? Show(*panel) : Hide(*panel);
}

void ButtonActionsScript::OpenStorePage() { OpenLinkSetting(app(), settings::kPackageURL); }

// Leaves the start screen for play. The sale panel is hidden too, as it may still be up when this
// button is pressed, and the purse is settled before the play panels appear.
void ButtonActionsScript::StartUIPanelButton() {
    Hide(StartUIPanel);
    setStartupCoins();
    CallAdFacade(scene(), AdCall::ShowAdmobBanner);
    Hide(StartSalePanel);
    ShowPlayPanels(true);
}

// Settles the purse once, the stored "OnceOnly" flag marking it as done. The amount passed on is
// the difference to 200: a player with 35 coins gives 165, one with 260 gives -60. So it must run
// before play has won anything, or the winnings are counted into that difference.
void ButtonActionsScript::setStartupCoins() {
    StoredSettings& settings = app().settings();
    if (settings.GetString("OnceOnly") == "true") return;
    ScoreManager* score = ScoreManager::instance;
    if (!score) {
        // Granting later keeps the purse the player is owed.
        log().Error("ScoreManager not found!");
        return;
    }
    const int grant = 200 - score->GetCoinsCount();
    score->SetPartyCoinsCount(grant);
    log().Info(std::to_string(grant) + " Coins rewarded at Start.");
    // Set only after the grant: the early return above leaves the flag unset, and the next call
    // tries again. The save follows at once, after both changes are made.
    settings.SetString("OnceOnly", "true");
    SaveTableNow(scene());
}

void ButtonActionsScript::RateBtn() { OpenStorePage(); }

// Both rows close the sale panel, but one leads to the play panels and the other straight to the
// shop. A name that fits neither row is ignored without a log line.
void ButtonActionsScript::StartSalePanelButtons(GameObject& Btn) {
    const std::string_view name = Btn.name;
    if (StartsWith(name, "CloseBu")) {
        log().Info("CloseButton");
        Hide(StartSalePanel);
        ShowPlayPanels(true);
    } else if (StartsWith(name, "GetCoins")) {
        log().Info("GetCoins");
        Hide(StartUIPanel);
        Hide(StartSalePanel);
        // This leaves the start screen for good (the shop's Back leads into play), so it pays the
        // start purse as PLAY would; otherwise a later start's PLAY takes back what was won since.
        setStartupCoins();
        Show(CoinsShop);
    }
}

// The shop replaces the play panels, so they go first; the shop's Back row in CoinsShopButtons
// brings them back. The two other rows leave the panels as they are.
void ButtonActionsScript::RightUIPanelButtons(GameObject& Btn) {
    const std::string_view name = Btn.name;
    if (StartsWith(name, "CoinsShop")) {
        log().Info("1");
        ShowPlayPanels(false);
        Show(CoinsShop);
    } else if (StartsWith(name, "FreeGameB")) {
        CallAdFacade(scene(), AdCall::MoreGames);
    } else if (StartsWith(name, "FreeCoinsB")) {
        CallAdFacade(scene(), AdCall::RewardedVideo);
    } else {
        log().Error("*Unexpected*");
    }
}

// Both panels open over the play panels, which stay up. The "SpetialBu" row opens MenuPanel, not
// SpetialPanel; that one is reached from the menu's "1.CoinsK" row.
void ButtonActionsScript::LeftUIPanelButtons(GameObject& Btn) {
    const std::string_view name = Btn.name;
    if (StartsWith(name, "PrizeBu")) {
        log().Info("PrizeButton");
        Show(PrizePanel);
        CallAdFacade(scene(), AdCall::ShowAdMobInterstitial);
    } else if (StartsWith(name, "SpetialBu")) {
        log().Info("SpetialButton");
        Show(MenuPanel);
    } else {
        log().Error("*Unexpected*");
    }
}

void ButtonActionsScript::CoinsShopButtons(GameObject& Btn) {
    const std::string_view name = Btn.name;
    if (StartsWith(name, "BackBut")) {
        log().Info("BackButton");
        Hide(CoinsShop);
        // The shop alert can open the shop over the start screen: back then leads there, not to
        // the play panels laid under a start screen that is still up.
        if (!Visible(StartUIPanel)) ShowPlayPanels(true);
        return;
    }
    // The pack buttons only log here; their own press behaviour answers the rest.
    static constexpr std::pair<std::string_view, std::string_view> packs[] = {
        {"120Butt", "120Button"}, {"450Butt", "450Button"}, {"1050Butt", "1050Button"}, {"1800Butt", "1800Button"}};
    // Prefixes are cut short, so "120Button (1)" still matches, and none is the start of another,
    // so their order does not matter. The second string is the line logged; a name outside the
    // table does nothing.
    for (const auto& [prefix, line] : packs)
        if (StartsWith(name, prefix)) {
            log().Info(std::string(line));
            return;
        }
}

// Of the three rows, the first two close the alert and the rating row leaves it open.
void ButtonActionsScript::ShopAlertButtons(GameObject& Btn) {
    const std::string_view name = Btn.name;
    log().Info("* " + Btn.name + " *");
    if (StartsWith(name, "FreeCoinsBu")) {
        log().Error("---MoreCoins");
        CallAdFacade(scene(), AdCall::RewardedVideo);
        Hide(ShopAlertPanel);
    } else if (StartsWith(name, "ShopBu")) {
        // The start panel is left alone here, which is why Back in CoinsShopButtons must look at
        // it before showing the play panels.
        ShowPlayPanels(false);
        Hide(ShopAlertPanel);
        Show(CoinsShop);
    } else if (StartsWith(name, "RateUsBu")) {
        // Stored before the store page is opened and whatever comes of that, so pressing the
        // button is what counts as having rated.
        app().settings().SetString("RateUsDone", "true");
        OpenStorePage();
        if (Visible(RateUsPanel)) Hide(RateUsPanel);
    } else {
        log().Info("*Unexpected*");
    }
}

// The numbered rows match the start of the name, the two notification rows its end.
// "5.Notification0" does not end in "fication", so the two cannot be mistaken for each other in
// either order.
void ButtonActionsScript::MenuPanelButtons(GameObject& Btn) {
    const std::string_view name = Btn.name;
    if (StartsWith(name, "BackBu")) {
        log().Info("BackButton");
        Hide(MenuPanel);
        ShowPlayPanels(true);
    } else if (StartsWith(name, "1.CoinsK")) {
        log().Info("1.CoinsKey");
        Hide(MenuPanel);
        // LeftUIPanelButtons opens the menu with the play panels still up, so they must be put
        // away here. They return through the menu's own Back row.
        ShowPlayPanels(false);
        Show(SpetialPanel);
    } else if (StartsWith(name, "2.Faceb")) {
        log().Info("2.Facebook");
        OpenLinkSetting(app(), settings::kFacebookPageURL);
    } else if (StartsWith(name, "3.MoreG")) {
        CallNamedAdFacade(scene(), AdCall::MoreGames);
    } else if (StartsWith(name, "4.GameCe")) {
        CallNamedAdFacade(scene(), AdCall::ShowLEaderboard);
    } else if (EndsWith(name, "fication")) {
        log().Info("5.Notification");
        // The pressed button and its partner change places, so the next press lands on the other
        // row and swaps them back.
        Hide(NotifButton1);
        Show(NotifButton0);
    } else if (EndsWith(name, "fication0")) {
        log().Info("5.Notification0");
        Hide(NotifButton0);
        Show(NotifButton1);
    } else {
        log().Info("*Unexpected*");
    }
}

// Back goes up one level, to the menu. The play panels stay hidden until the menu is closed in
// turn.
void ButtonActionsScript::SpetialPanelButtons(GameObject& Btn) {
    if (StartsWith(Btn.name, "Bac")) {
        log().Info("Back");
        Hide(SpetialPanel);
        Show(MenuPanel);
    } else {
        log().Error("*Unexpected*");
    }
}

// Two names work the help object: "HelpButton" opens it, and an object whose name ends in "elp",
// such as "Help", closes it. "HelpButton" does not end in "elp" and "Help" is too short for
// "HelpBu", so each reaches its own row.
void ButtonActionsScript::PrizePanelButtons(GameObject& Btn) {
    const std::string_view name = Btn.name;
    if (StartsWith(name, "BackBu")) {
        log().Info("BackButton");
        Hide(PrizePanel);
        ShowPlayPanels(true);
    } else if (StartsWith(name, "HelpBu")) {
        log().Info("HelpButton");
        if (!Visible(Help)) Show(Help);
    } else if (EndsWith(name, "elp")) {
        log().Info("Help");
        if (Visible(Help)) Hide(Help);
    } else {
        log().Error("*Unexpected*");
    }
}

// Here the whole name must match, unlike in the other handlers: "No (1)" would be logged as
// unexpected and leave the panel open.
void ButtonActionsScript::RateUsPanelButtons(GameObject& Btn) {
    if (Btn.name == "Yes") {
        PayForRating(app(), scene());
        Hide(RateUsPanel);
    } else if (Btn.name == "No") {
        Hide(RateUsPanel);
    } else {
        log().Error("*Unexpected*");
    }
}

}  // namespace bt::game
