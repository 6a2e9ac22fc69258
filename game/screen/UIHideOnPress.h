// Hides its target object when a screen element on its own object is pressed (a pop-up's
// backdrop or close button).
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

class UIHideOnPress : public Cloneable<UIHideOnPress, Behaviour> {
public:
    ObjectRef Target;

    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &UIHideOnPress::SetPress}});
    }
    void SetPress() {
        if (GameObject* target = Target.Get()) target->SetActive(false);
    }
};

}  // namespace bt::game
