// Physics-side geometry: the shared Ray and Bounds come from the core; a Pose is what a rigid
// body holds. No physics engine types here, so game code may include it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Geometry.h"

namespace bt {

// A position and rotation without scale.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const Pose& o) const { return position == o.position && rotation == o.rotation; }
};

// The pose a fraction t (0..1) of the way from a to b: straight line, shortest turn. t = 1 gives
// b exactly, so a glide always ends on its target.
Pose Interpolate(const Pose& a, const Pose& b, float t);

// child (given in parent's frame) in the frame parent lives in.
Pose Compose(const Pose& parent, const Pose& child);

}  // namespace bt
