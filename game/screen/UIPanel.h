// A panel: the object that groups screen elements as its children, so showing, hiding or moving
// it does so to all of them. Panels anchored to the bottom or the vertical centre move once at
// start to follow a screen whose aspect differs from the reference.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace bt::game {

class UIPanel : public Cloneable<UIPanel, Behaviour> {
public:
    enum class ConsideYReposition : int32_t { None = 0, Left = 1, Right = 2, Top = 3, Down = 4, VCenter = 5 };

    ConsideYReposition consideYReposition = ConsideYReposition::None;
    // Set for a pop-up: its click area is the screen beside it, outside the box around its shown
    // elements as last drawn (a backdrop aside). Unset, the panel has no click area.
    bool ClickBesideContent = false;

    void Start() override;  // the vertical shift, once

    // Whether a screen position (pixels, origin bottom-left) lies in the panel's click area.
    bool ClickIsContains(const glm::vec3& inputPosition) const;
    void CheckUIElements(float /*scale*/) {}
    bool SetYReposition() const { return consideYReposition == ConsideYReposition::Top; }
};

}  // namespace bt::game
