// Taps on the tap zone drop coins from the purse; the tap bar limits drops per plate stroke and
// refills each time the plate comes back.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"

namespace bt {
class Image;
}

namespace bt::game {

class CoinManager;
class GameManager;
class ScoreManager;

class TapManager : public Cloneable<TapManager, Behaviour> {
public:
    glm::vec3 firstScreenPosition{0.0f};
    glm::vec3 coinsPosition{0.0f};
    glm::quat coinsRotation{0.0f, 0.0f, 0.0f, 0.0f};  // zero until the anchor is read
    ObjectRef TargetFirstScreenTransform;
    ObjectRef TouchObjectTransform;
    int TapCount = 0;
    std::vector<Ref<Image>> TapCoinsBar;
    std::string EnableBarImage;
    std::string DisableBarImage;
    Bounds bounds;

    void Start() override;
    void Update() override;

    void ConvertTouchPoint(const glm::vec3& touchPosition);
    void TapBarViev();
    void EnableTapBarImage(int index);
    Task EnableBar();

private:
    Ref<GameManager> gameManager;
    Ref<CoinManager> coinManager;
    Ref<ScoreManager> scoreManager;
};

}  // namespace bt::game
