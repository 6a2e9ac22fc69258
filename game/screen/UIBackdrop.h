// A dimmed block over the whole screen that takes every press not taken by an element drawn
// over it; a completed press sends "SetPress" to its object (UIHideOnPress closes a pop-up).
#pragma once

#include <glm/glm.hpp>

#include "game/screen/UIBase.h"

namespace bt::game {

class UIBackdrop : public Cloneable<UIBackdrop, UIBase> {
public:
    glm::vec4 Color{0.0f, 0.0f, 0.0f, 0.6f};
    bool TakesPresses = true;  // false: only dims, and presses reach what lies under it

    void CheckElement() override;
};

}  // namespace bt::game
