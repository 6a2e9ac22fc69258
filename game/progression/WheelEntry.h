// The scene's binding of the wheel's entry button (and of the buy-a-spin button in its place):
// a press asks the daily reward for a spin, and when one is held opens the wheel screen, ready
// to spin; with none held the daily reward shows its offer instead.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

class DailyRewardScript;

class WheelEntry : public Cloneable<WheelEntry, Behaviour> {
public:
    Ref<DailyRewardScript> Daily;
    ObjectRef WheelPanel;  // the wheel's screen

    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &WheelEntry::SetPress}});
    }
    void SetPress();
};

}  // namespace bt::game
