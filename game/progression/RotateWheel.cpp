// One turn after each wait, for as long as the object is shown; hiding the object ends it.
#include "game/progression/RotateWheel.h"

#include <glm/gtc/quaternion.hpp>

namespace bt::game {

Task rotateWheel::Spin() {
    for (;;) {
        co_await WaitSeconds{kStep};
        Transform& t = transform();
        t.localRotation = t.localRotation * glm::angleAxis(glm::radians(kTurn), glm::vec3(0.0f, 0.0f, 1.0f));
    }
}

}  // namespace bt::game
