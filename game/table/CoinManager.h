// The coin factory: one template per coin kind, coins made at a position and rotation, the
// per-kind effects of a won coin, and the random bonus that turns a plain coin into a bonus one.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "game/table/Types.h"

namespace bt::game {

class CoinBase;
class GameManager;
class PrizeManager;
class ScoreManager;

class CoinManager : public Cloneable<CoinManager, Behaviour> {
public:
    ObjectRef Bonus1, Coingiant, Coingift, Coinshower, Coinwalls, Coinxp15, Coinxp30, Coinxp50, Giantcoin, Coinnormal;
    ObjectRef ExtraCoinPosition;
    std::vector<glm::vec3> ExtraCoinPositionsList;

    void Awake() override;
    void Start() override;

    CoinBase* CreateCoin(int coinType, int prizeType, int prizeSubType, const glm::vec3& pos, const glm::quat& rot);
    void CreateBonusItem(const glm::vec3& pos, const glm::quat& rot, int type);
    bool GenerateRandomBonus();
    void OnCoinCollected(CoinBase* coin);

    void ShowNormalCoin();
    void ShowBonusCoin();
    void ShowBonusWall();
    void ShowCoinShower();
    void ShowBonusGift();
    void ShowBonusGiant();
    void ShowBonusXP();

    const ObjectRef* TemplateOf(CoinType type) const;

private:
    void CoinShower();
    void Gift();
    void GiantFromBonus();
    void Credit(int score);  // score +n, purse +1

    Ref<GameManager> gameManager;
    Ref<ScoreManager> scoreManager;
    Ref<PrizeManager> prizeManager;
};

}  // namespace bt::game
