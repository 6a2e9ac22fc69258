// A button that shows one group of menu objects and hides another, whatever its state says.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace bt::game {

class DisableEnableMenu : public Cloneable<DisableEnableMenu, Behaviour> {
public:
    enum class ActionState : int32_t { Enable = 0, Disable = 1 };

    ActionState actionState = ActionState::Enable;  // not consulted
    std::vector<ObjectRef> OpenMenu;
    std::vector<ObjectRef> ClosedMenu;

    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &DisableEnableMenu::SetPress}});
    }
    void SetPress();
};

}  // namespace bt::game
