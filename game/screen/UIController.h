// A controller object of the screen framework; it keeps an (unused) list of panels.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace bt::game {

class UIPanel;

class UIController : public Cloneable<UIController, Behaviour> {
private:
    std::vector<UIPanel*> panelCollections;  // created empty; nothing adds to it or reads it
};

}  // namespace bt::game
