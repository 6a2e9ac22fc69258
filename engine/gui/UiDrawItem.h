// One thing for the renderer to draw: a picture or a label with everything it needs, copied out
// of the scene so the list stays valid whatever the game does before it is drawn.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiRect.h"

namespace bt {

enum class UiDrawKind { Image, Text };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    ObjectRef object;         // where it came from, for diagnostics
    UiRect rect;              // screen pixels, origin bottom left
    glm::vec2 pivot{0.5f};    // 0..1 in rect; preserveAspect keeps this point
    float pixelScale = 1.0f;  // pixels per canvas unit (vertical)
    glm::vec4 color{1.0f};    // the graphic's colour times its button's state tint
    // The immediate-mode GUI's matrix, in the same screen pixels (origin bottom left): the
    // renderer maps each corner of `rect` through it. Identity for everything unrotated.
    glm::mat3 guiMatrix{1.0f};

    // Image
    std::string picture;  // asset name; empty means a plain block of colour
    bool preserveAspect = false;
    UiFill fill;

    // Text; sizes already in pixels
    std::string text;
    float fontSize = 14.0f;
    float minFontSize = 10.0f;  // best fit only
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    TextOutline outline;  // width in pixels
};

}  // namespace bt
