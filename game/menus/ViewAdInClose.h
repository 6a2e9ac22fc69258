// On an ad screen: from the second time it closes in a run on, the free-coin alert follows.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class ViewAdInClose : public Cloneable<ViewAdInClose, Behaviour> {
public:
    static bool g_firstRun;  // false when the program starts
    ObjectRef freeCoinAlert;

    void OnDisable() override;
};

}  // namespace bt::game
