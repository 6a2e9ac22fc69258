// A button of the offer to buy a spin: passes its id to the daily reward (1 buys, 2 closes), as
// the offer's buttons are bound in the scene.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

class DailyRewardScript;

class GetASpinButton : public Cloneable<GetASpinButton, Behaviour> {
public:
    Ref<DailyRewardScript> Daily;
    int id = 2;

    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &GetASpinButton::SetPress}});
    }
    void SetPress();
};

}  // namespace bt::game
