// The growing picture of the level-up panel: each time it is shown it starts again from nothing
// and grows by 0.2 of its size a second until it is full size (about 5 s).
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class LevelUpEffect : public Cloneable<LevelUpEffect, Behaviour> {
public:
    static constexpr float kGrowth = 0.2f;  // of the full size, per second

    void OnEnable() override { started = false; }
    // Hidden at whatever size it reached: it is put back to nothing, so the next showing does not
    // flash that size for the frame before it starts again.
    void OnDisable() override;
    void Update() override;

private:
    bool started = false;
};

}  // namespace bt::game
