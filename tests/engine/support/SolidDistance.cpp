// Signed distances to sharp boxes and cylinders: the outside part by the corner's distance, the
// inside part by the nearest face.
#include "tests/engine/support/SolidDistance.h"

#include <algorithm>
#include <cmath>

namespace bt::test {

btScalar SignedDistanceToBox(const btTransform& pose, const btVector3& half, const btVector3& world) {
    const btVector3 q = pose.invXform(world);
    const btVector3 d(std::abs(q.x()) - half.x(), std::abs(q.y()) - half.y(), std::abs(q.z()) - half.z());
    const btVector3 out(std::max(d.x(), btScalar(0)), std::max(d.y(), btScalar(0)), std::max(d.z(), btScalar(0)));
    return out.length() + std::min(std::max(d.x(), std::max(d.y(), d.z())), btScalar(0));
}

btScalar SignedDistanceToCylinder(const btTransform& pose, const btVector3& half, int up, const btVector3& world) {
    const btVector3 q = pose.invXform(world);
    const int x = (up + 1) % 3, z = (up + 2) % 3;
    const btScalar dr = std::sqrt(q[x] * q[x] + q[z] * q[z]) - half[x];
    const btScalar dh = std::abs(q[up]) - half[up];
    const btScalar out = btVector3(std::max(dr, btScalar(0)), std::max(dh, btScalar(0)), 0).length();
    return out + std::min(std::max(dr, dh), btScalar(0));
}

}  // namespace bt::test
