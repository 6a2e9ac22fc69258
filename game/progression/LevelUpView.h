// On the level-up panel: the panel stays up only while no menu is open.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class LevelUpView : public Cloneable<LevelUpView, Behaviour> {
public:
    void Update() override;
};

}  // namespace bt::game
