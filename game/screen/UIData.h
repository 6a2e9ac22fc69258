// The content and style of one screen element, set with the scene: its manual size, text,
// picture, rich content and immediate-mode style. Owned by its element.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/gui/ImmediateGui.h"

namespace bt::game {

// Where an element's size comes from.
enum class RectIdentification : int32_t {
    Automatic = 0,  // the pixel size of the element's picture
    Manual = 1,     // UIData::ManualSize
};

struct UIData {
    glm::vec2 ManualSize{0.0f};  // pixels in Manual mode, before the object's local scale
    std::string Text;            // a label's or button's text
    GuiTexture Image;            // a texture element's or picture label's picture
    GuiContent Content;          // kept with the element; no kind draws it
    GuiStyle Style;              // font size, font, colours, alignment, per-state backgrounds
};

}  // namespace bt::game
