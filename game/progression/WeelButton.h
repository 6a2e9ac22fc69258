// The wheel's start and stop buttons: a press ("SetPress" from the screen button on the same
// object) starts the wheel, or begins braking a spinning one.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

class WeelButton : public Cloneable<WeelButton, Behaviour> {
public:
    enum class Init : int32_t { Start = 0, Stop = 1 };

    Init init = Init::Start;

    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &WeelButton::SetPress}});
    }
    void SetPress();
};

}  // namespace bt::game
