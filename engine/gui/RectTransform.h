// The anchored rectangle of a UI object: anchors in the parent's rectangle, a pivot, a position
// and a size delta in canvas units. The object's Transform stays in charge of motion and scale
// (tweens, risers): its local x/y add to the position, its local x/y scale grows the rectangle.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/gui/UiRect.h"

namespace bt {

class RectTransform : public Cloneable<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f};            // lower-left of the anchor box, 0..1 of the parent
    glm::vec2 anchorMax{0.5f};            // upper-right of the anchor box
    glm::vec2 pivot{0.5f};                // 0..1 of our own size; what the position places
    glm::vec2 anchoredPosition{0.0f};     // canvas units, pivot from the anchor box's pivot point
    glm::vec2 sizeDelta{100.0f, 100.0f};  // canvas units added to the anchor box's size

    void SetAnchors(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // Our frame inside a parent frame, with the object's Transform applied.
    UiFrame Place(const UiFrame& parent) const;
    // Laid out up to the root canvas for a screen of this size (pixels).
    UiRect ScreenRect(glm::vec2 screenSize) const;
};

// The frame of a UI object inside its parent's frame. An object without a RectTransform fills
// its parent, so plain grouping objects (panels made of children) need none.
UiFrame PlaceInParent(const GameObject& object, const UiFrame& parent);

// The frame of an object laid out from its root canvas, which fills the screen at the canvas's
// scale factor. An object under no canvas is laid out against the screen at scale 1.
UiFrame LayoutObject(const GameObject& object, glm::vec2 screenSize);

}  // namespace bt
