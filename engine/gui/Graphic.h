// The base of everything the retained UI draws (images and labels): a colour and whether the
// pointer can hit it. A hit on a graphic is passed up to the nearest Button above it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace bt {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};      // straight (not premultiplied) RGBA, 0..1
    bool raycastTarget = true;  // false lets taps pass through to what lies below
};

}  // namespace bt
