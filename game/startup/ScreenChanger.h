// Loads any scene by name, at once; scene controls can be bound to it.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace bt::game {

class ScreenChanger : public Cloneable<ScreenChanger, Behaviour> {
public:
    void LoadScene(const std::string& name);
};

}  // namespace bt::game
