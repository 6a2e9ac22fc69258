// Runs every frame over the coin list of the table controller on the same object.
#include "game/table/CoinWarden.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/scene/TableLayout.h"
#include "game/table/CoinBase.h"
#include "game/table/GameManager.h"

namespace bt::game {

CoinWarden::CoinWarden() : cabinetMin(layout::kCabinetMin), cabinetMax(layout::kCabinetMax) {}

void CoinWarden::Update() {
    GameManager* gm = gameObject().GetComponent<GameManager>();
    if (!gm) return;
    for (CoinBase* coin : gm->Coins()) {
        if (coin->Gone()) continue;
        auto* body = coin->Body();
        if (body && body->IsSleeping()) continue;  // a coin at rest neither leaves nor speeds
        glm::vec3 p = coin->transform().Position();
        bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && (!body || body->IsFinite());
        if (!finite) {
            log().Warning("Coin " + std::string(CoinTypeName(coin->cointType)) +
                          " had a position that is not a number; removed as lost");
            coin->Lose();
            continue;
        }
        if (glm::any(glm::lessThan(p, cabinetMin)) || glm::any(glm::greaterThan(p, cabinetMax))) {
            log().Warning("Coin " + std::string(CoinTypeName(coin->cointType)) + " left the cabinet at (" +
                          std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
                          "); removed as lost");
            coin->Lose();
            continue;
        }
        if (body) LimitSpeed(*body);
    }
}

// The shaken table moves its colliders in big steps; without a limit the contact pushes would
// throw coins across the room. A real table jolts its coins, never more.
void CoinWarden::LimitSpeed(Rigidbody& body) const {
    glm::vec3 v = body.Velocity();
    glm::vec3 limited = v;
    const float flat = glm::length(glm::vec2(v.x, v.z));
    if (flat > maxFlatSpeed) {
        limited.x *= maxFlatSpeed / flat;
        limited.z *= maxFlatSpeed / flat;
    }
    limited.y = std::min(limited.y, maxRiseSpeed);
    if (limited != v) body.SetVelocity(limited);
}

}  // namespace bt::game
