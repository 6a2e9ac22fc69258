// Entry points for custom pop-ups (a custom offer, a rating prompt after a game over); this game
// has none to show.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class function : public Cloneable<function, Behaviour> {
public:
    void showCustomPopup() {}
    void showCustomRate(int /*indexGameover*/) {}
};

}  // namespace bt::game
