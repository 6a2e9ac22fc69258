// A decorative spinner: while its object is shown it turns 5 degrees about its own depth axis
// every 0.02 s (the rays behind the wheel; their element draws them turned).
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class rotateWheel : public Cloneable<rotateWheel, Behaviour> {
public:
    static constexpr double kStep = 0.02;  // seconds between turns
    static constexpr float kTurn = 5.0f;   // degrees a turn

    void OnEnable() override { StartCoroutine(Spin()); }

private:
    Task Spin();
};

}  // namespace bt::game
