// Passes a screen button's "SetPress" on as a retained-UI click event: the named handler of the
// target object's components receives the button's object, as a bound retained button would
// (the shop alert's buttons reach the panel switcher's ShopAlertButtons this way).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

class UIPressRelay : public Cloneable<UIPressRelay, Behaviour> {
public:
    ObjectRef Target;     // the object whose components answer the handler
    std::string Handler;  // e.g. "ShopAlertButtons"

    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &UIPressRelay::SetPress}});
    }
    void SetPress();
};

}  // namespace bt::game
