// A menu button by state: Back and coins-key switch groups of menu objects, the Facebook state
// opens the game's profile in the Facebook app, and the two notification states flip the switch.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace bt::game {

class MenuPanelButton : public Cloneable<MenuPanelButton, Behaviour> {
public:
    enum class ButtonState : int32_t {
        Back = 0,
        coinskey = 1,
        Facebook = 2,
        MoreGames = 3,
        GameCenter = 4,
        NotifyOn = 5,
        NotifyOff = 6
    };

    ButtonState buttonState = ButtonState::Back;
    std::vector<ObjectRef> OpenMenu;
    std::vector<ObjectRef> ClosedMenu;

    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &MenuPanelButton::SetPress}});
    }
    void SetPress();
    void ShowAndHideUIPanels();
};

// Shows each object of the list that still exists, in order, or hides them.
void SetAllActive(const std::vector<ObjectRef>& objects, bool active);

}  // namespace bt::game
