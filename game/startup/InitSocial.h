// The social network's set-up at start: this game signs in to none.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class InitSocial : public Cloneable<InitSocial, Behaviour> {
public:
    void Start() override {}
};

}  // namespace bt::game
