// The loading screen's background: a colour over the whole screen with its picture on it, scaled
// to cover the screen (its middle kept) when little is cut off that way, else fitted to the
// screen in its middle (a wide screen shows the whole frame, the colour at its sides).
#pragma once

#include <glm/glm.hpp>

#include "game/screen/UIBase.h"

namespace bt::game {

// The rectangle to draw a picture of `picture` pixels in on `screen`, centred.
GuiRect BackdropRect(glm::vec2 picture, glm::ivec2 screen);

class LoadingBackdrop : public Cloneable<LoadingBackdrop, UIBase> {
public:
    glm::vec4 Color{0.16f, 0.08f, 0.04f, 1.0f};  // under the picture, and beside it: dark wood

    void CheckElement() override;  // UI_Data->Image is the picture
};

}  // namespace bt::game
