// A text label of the retained UI (also the game's legacy text display): UTF-8 text laid out
// in its rectangle by the renderer, which owns the fonts and does wrapping and best fit.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/gui/Graphic.h"

namespace bt {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Where an alignment sits in a rectangle, 0..1 on each axis with y up (UpperLeft is (0, 1)).
constexpr glm::vec2 TextAnchorPoint(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

struct TextOutline {
    bool enabled = false;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.5f};
    float width = 1.0f;  // canvas units, scaled with the canvas like the font size
};

class Text : public Cloneable<Text, Graphic> {
public:
    std::string text;   // UTF-8
    int fontSize = 14;  // canvas units; the largest size under best fit
    bool bold = false;  // the bold display face
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // wrap at the rectangle's width, else overflow
    TextOutline outline;
    bool bestFit = false;  // shrink (down to minFontSize) until it fits
    int minFontSize = 10;
};

}  // namespace bt
