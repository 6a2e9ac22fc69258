// Menu buttons by state.
#include "game/menus/MenuPanelButton.h"

#include "engine/platform/App.h"
#include "game/menus/MenuLinks.h"
#include "game/menus/MenuPanelView.h"
#include "game/services/GameSettings.h"
#include "game/table/GameManager.h"

namespace bt::game {

// Carries out a menu button's press by its state: switching groups of objects, opening the profile
// link or flipping the notification switch. The flip goes through the view enabled last and the
// table's flag, from which the view sets its switch again when next enabled.
MenuPanelView* MenuPanelView::instance = nullptr;

void SetAllActive(const std::vector<ObjectRef>& objects, bool active) {
    for (const ObjectRef& ref : objects)
        if (GameObject* o = ref.Get(); o && !o->MarkedForDestroy()) o->SetActive(active);
}

void MenuPanelButton::ShowAndHideUIPanels() {
    if (buttonState == ButtonState::Back)
        app().settings().SetInt("rateCounter", app().settings().GetInt("rateCounterAtNormal", 0));
    // Opening comes before closing, so an object in both lists ends up hidden.
    SetAllActive(OpenMenu, true);
    SetAllActive(ClosedMenu, false);
}

void MenuPanelButton::SetPress() {
    MenuPanelView* view = MenuPanelView::instance;
    // Without a view nothing changes, the table's flag included.
    auto flip = [&](bool on) {
        if (!view) return;
        if (GameObject* o = view->NotifyOn.Get()) o->SetActive(on);
        if (GameObject* o = view->NotifyOff.Get()) o->SetActive(!on);
        if (GameManager::instance) GameManager::instance->Notification = on;
    };
    switch (buttonState) {
        case ButtonState::Back:
        case ButtonState::coinskey:
            ShowAndHideUIPanels();
            break;
        case ButtonState::Facebook:
            OpenLinkSetting(app(), settings::kFacebookProfileURL);
            break;
        case ButtonState::MoreGames:
        case ButtonState::GameCenter:
            break;
        // The state names what the switch shows now, so a press on NotifyOn turns notifications
        // off.
        case ButtonState::NotifyOn:
            flip(false);
            break;
        case ButtonState::NotifyOff:
            flip(true);
            break;
    }
}

void MenuPanelView::OnEnable() {
    instance = this;
    GameManager* gm = GameManager::instance;
    // With no table the switch objects stay as they are, but the view is already reachable through
    // instance.
    if (!gm) return;
    if (GameObject* o = NotifyOn.Get()) o->SetActive(gm->Notification);
    if (GameObject* o = NotifyOff.Get()) o->SetActive(!gm->Notification);
}

}  // namespace bt::game
