// On the wheel screen: the table is in menu mode while the screen is shown, and back in the mode
// it had when the screen is hidden.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/table/Types.h"

namespace bt::game {

class SpinWheelView : public Cloneable<SpinWheelView, Behaviour> {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    GameMode mOldMode = GameMode::Playing;
};

}  // namespace bt::game
