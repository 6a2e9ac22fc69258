// Keeps the store's object (InAppInterface and its receiver) alive across scene loads.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class myInAppHandler : public Cloneable<myInAppHandler, Behaviour> {
public:
    void Awake() override { gameObject().dontDestroyOnLoad = true; }
};

}  // namespace bt::game
