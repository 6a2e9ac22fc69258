// Pose maths for kinematic glides and compound children.
#include "engine/physics/Geometry.h"

namespace bt {

Pose Interpolate(const Pose& a, const Pose& b, float t) {
    if (t >= 1.0f) return b;
    if (t <= 0.0f) return a;
    return {a.position + (b.position - a.position) * t, glm::normalize(glm::slerp(a.rotation, b.rotation, t))};
}

Pose Compose(const Pose& parent, const Pose& child) {
    return {parent.position + parent.rotation * child.position, parent.rotation * child.rotation};
}

}  // namespace bt
