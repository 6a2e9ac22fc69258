// The floating texts' mover: world height grows by frame time times speed while enabled.
#include "game/menus/MoveScript.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace bt::test {
namespace {

TEST(MoveScript, RisesElevenUnitsInAFrameOfAFiftiethAt220) {
    BareScene s;
    s.fps = 20;
    GameObject& parent = s.scene.CreateObject("Lane");
    parent.transform().localPosition = {3, -100, 2};
    GameObject& text = s.scene.CreateObject("Text", &parent);
    auto& mover = text.AddComponent<game::moveScript>();
    s.Frame();
    const glm::vec3 before = text.transform().Position();
    s.Frame();
    const glm::vec3 after = text.transform().Position();
    EXPECT_NEAR(after.y - before.y, 11.0f, 1e-3f);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.z, before.z);
    mover.SetEnabled(false);
    s.Frame();
    EXPECT_EQ(text.transform().Position(), after);
}

}  // namespace
}  // namespace bt::test
