// A constant-speed rise: the floating announcements use it.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class moveScript : public Cloneable<moveScript, Behaviour> {
public:
    float speed = 220;  // world units per second
    void setSpeed(float newSpeed) { speed = newSpeed; }
    void Update() override;
};

}  // namespace bt::game
