// Places its object over a screen element once before the first frame: the world x and y of the
// point the UI camera sees at the element's corner, on its near plane; the object's z stays.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class ShakeReposition : public Cloneable<ShakeReposition, Behaviour> {
public:
    ObjectRef Target;  // carries the screen element to stand over

    void Start() override;
};

}  // namespace bt::game
