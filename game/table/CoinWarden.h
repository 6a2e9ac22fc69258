// Keeps the table honest: a coin that leaves the cabinet, or whose position is no longer a number,
// is taken off the table as lost, with a warning.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace bt::game {

class CoinWarden : public Cloneable<CoinWarden, Behaviour> {
public:
    glm::vec3 cabinetMin;
    glm::vec3 cabinetMax;

    CoinWarden();
    void Update() override;
};

}  // namespace bt::game
