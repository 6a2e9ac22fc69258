// Objects that come and go with this one: shown when it is shown, hidden when it hides.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace bt::game {

class EnableDisableGo : public Cloneable<EnableDisableGo, Behaviour> {
public:
    std::vector<ObjectRef> EnableObjects;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bt::game
