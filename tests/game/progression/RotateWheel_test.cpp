// The decorative spinner turns five degrees every 0.02 s while shown, and starts again when shown.
#include "game/progression/RotateWheel.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace bt::test {
namespace {

float Turned(const GameObject& o) {
    const glm::quat q = o.transform().localRotation;
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

TEST(RotateWheel, TurnsWhileShownAndAgainWhenShownAgain) {
    BareScene s;
    s.fps = 50;  // about a turn a frame
    GameObject& rays = s.scene.CreateObject("Rays");
    rays.AddComponent<game::rotateWheel>();
    s.Frames(11);
    EXPECT_NEAR(Turned(rays), 50.0f, 1e-3f);
    rays.SetActive(false);
    s.Frames(10);
    EXPECT_NEAR(Turned(rays), 50.0f, 1e-3f);
    rays.SetActive(true);
    s.Frames(5);
    EXPECT_GE(Turned(rays), 65.0f - 1e-3f) << "turning again";
}

}  // namespace
}  // namespace bt::test
