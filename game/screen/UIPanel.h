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

    void Start() override;  // the vertical shift, once

    // The panel has no click area: false for every screen position (pixels, origin bottom-left).
    bool ClickIsContains(const glm::vec3& /*inputPosition*/) const { return false; }
    void CheckUIElements(float /*scale*/) {}
    bool SetYReposition() const { return consideYReposition == ConsideYReposition::Top; }
};

}  // namespace bt::game
