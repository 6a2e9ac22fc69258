// Keeps the table honest: a coin that leaves the cabinet, or whose position is no longer a number,
// is taken off the table as lost, with a warning.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace bt {
class Rigidbody;
}

namespace bt::game {

class CoinWarden : public Cloneable<CoinWarden, Behaviour> {
public:
    glm::vec3 cabinetMin;
    glm::vec3 cabinetMax;
    float maxFlatSpeed = 12.0f;  // a little above the plate's speed
    float maxRiseSpeed = 5.0f;   // a jolt lifts a coin about its own width

    CoinWarden();
    void Update() override;

private:
    void LimitSpeed(Rigidbody& body) const;
};

}  // namespace bt::game
