// Screen rectangles of the retained UI: pixels, origin at the bottom left, y up.
// The renderer flips y itself; everything here (layout, hit tests) stays in this one frame.
#pragma once

#include <glm/glm.hpp>

namespace bt {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static UiRect FromPosSize(glm::vec2 pos, glm::vec2 size) { return UiRect{pos, pos + size}; }

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    // Edges count as inside, so a tap on the border of a button still presses it.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A laid-out UI object: its screen rectangle, its pivot inside that rectangle (0..1), and the
// pixels per canvas unit on each axis (the canvas scale factor times every scale above it).
struct UiFrame {
    UiRect rect;
    glm::vec2 pivot{0.5f};
    glm::vec2 scale{1.0f};
};

}  // namespace bt
