// The information panel: while it is shown, won coins and bonuses are announced.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class InfoViewPanel : public Cloneable<InfoViewPanel, Behaviour> {
public:
    static bool g_fShow;  // true when the program starts
    void OnEnable() override { g_fShow = true; }
    void OnDisable() override { g_fShow = false; }
};

}  // namespace bt::game
