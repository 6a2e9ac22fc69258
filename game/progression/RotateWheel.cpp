// One sequence that starts itself again after each turn; hiding the object ends it.
#include "game/progression/RotateWheel.h"

#include <glm/gtc/quaternion.hpp>

namespace bt::game {

Task rotateWheel::Spin() {
    co_await WaitSeconds{kStep};
    Transform& t = transform();
    t.localRotation = t.localRotation * glm::angleAxis(glm::radians(kTurn), glm::vec3(0.0f, 0.0f, 1.0f));
    StartCoroutine(Spin());
}

}  // namespace bt::game
