// Announcements of won coins and bonuses (rising pictures, with run pictures for several plain
// coins in a row), the random bonus after a run, and the level-up panel.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "game/table/Types.h"

namespace bt::game {

class CoinManager;
class GameManager;

struct ViewTargetObject {
    ObjectRef Coin, BonusCoin, CoinsWall, GiantCoins, Gift, BonusXP, Prize, Shower;
};

struct CoinsSeries {
    std::string DubleCoins;   // run of 2
    std::string TripleCoins;  // run of 3
    std::string CoinsParty;   // run of 4 or more
};

class InfoViewManager : public Cloneable<InfoViewManager, Behaviour> {
public:
    ViewText viewText = ViewText::Coin;  // unused
    ViewTargetObject viewTargetObject;
    CoinsSeries coinsSeries;
    ObjectRef vieNormalCoin, viewCoin, viewBonusCoin, viewCoinsWall, viewCoinsShower, viewGiantCoins, viewGift,
        viewBonusXP, viewPrize;
    glm::vec3 viewCoinOrgPos{0.0f}, viewBonusCoinOrgPos{0.0f}, viewCoinsWallOrgPos{0.0f}, viewCoinsShowerOrgPos{0.0f},
        viewGiantCoinsOrgPos{0.0f}, viewGiftOrgPos{0.0f}, viewBonusXPOrgPos{0.0f}, viewPrizeOrgPos{0.0f};
    ObjectRef LevelUpViewPanel;
    float speedMove = 60;  // unused

    void Start() override;
    bool OnMessage(std::string_view name) override;

    void SetViewerText(ViewText kind, int count);
    void ViewCoinsText(GameObject& obj);
    Task MoveText(ObjectRef obj, float speed);
    Task DestroyNormalCoinsText(ObjectRef obj);
    void FixTexture(GameObject& obj, const std::string& texture);
    void ViewLevelUp();
    void CloseLevelUp();

private:
    Task CloseLevelUpNextFrame();

    Ref<GameManager> gameManager;
    Ref<CoinManager> coinManager;
};

}  // namespace bt::game
