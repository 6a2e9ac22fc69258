// A button that grows and shrinks about its centre: its rectangle is centred on the one it had
// at its rest scale (its scale at its first turn, after the start-time scaling), so a behaviour
// that pulses the object's scale (the bell) does not make it jump. Manual size only, as any
// subclass of a kind.
#pragma once

#include <glm/glm.hpp>

#include "game/screen/UIButton.h"

namespace bt::game {

class UIPulseButton : public Cloneable<UIPulseButton, UIButton> {
public:
    void CheckElement() override;

private:
    glm::vec2 restScale_{1.0f};
    bool rested_ = false;
};

}  // namespace bt::game
