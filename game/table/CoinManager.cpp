// Coin factory, collection effects and the random bonus draw.
#include "game/table/CoinManager.h"

#include <cmath>

#include "engine/platform/App.h"
#include "game/progression/PrizeManager.h"
#include "game/progression/ScoreManager.h"
#include "game/table/CoinBase.h"
#include "game/table/GameManager.h"

namespace bt::game {

// Makes coins by cloning the template of their kind and pays out what a collected coin is worth.
// CreateCoin only builds the coin; its callers must hand the result to GameManager::AddCon, or the
// coin is missing from the table's list. OnCoinCollected is called by CoinBase and may itself
// create more coins. The random bonus takes a round trip: GenerateRandomBonus asks GameManager to
// replace a coin, and that calls back into CreateBonusItem. All of it relies on the managers found
// in Awake.
void CoinManager::Awake() {
    gameManager = scene().FindObjectOfType<GameManager>();
    if (!gameManager) log().Error("GameManager not found!");
    scoreManager = scene().FindObjectOfType<ScoreManager>();
    if (!scoreManager) log().Error("scoreManager not found!");
    prizeManager = scene().FindObjectOfType<PrizeManager>();
    if (!prizeManager) log().Error("prizeManager not found!");
}

void CoinManager::Start() {
    GameObject* anchor = ExtraCoinPosition.Get();
    if (!anchor) {
        log().Error("ExtraCoinPosition is not assigned!");
        return;
    }
    // The order matters: Gift uses the first four, which lie level at the corners of a 6 by 2
    // rectangle. The other six sit one unit higher.
    static constexpr glm::vec3 offsets[10] = {{0, 0, 0}, {6, 0, 0},  {0, 0, -2}, {6, 0, -2}, {2, 1, 0},
                                              {4, 1, 0}, {2, 1, -2}, {4, 1, -2}, {6, 1, 0},  {0, 1, -2}};
    glm::vec3 p = anchor->transform().localPosition;
    int count = gameManager ? gameManager->settings.StartCoinCount : Settings{}.StartCoinCount;
    // The second bound keeps a StartCoinCount above 10 inside the table; a count of 3 leaves Gift
    // with only three places.
    for (int i = 0; i < count && i < 10; ++i) ExtraCoinPositionsList.push_back(p + offsets[i]);
}

const ObjectRef* CoinManager::TemplateOf(CoinType type) const {
    switch (type) {
        case CoinType::Normal:
            return &Coinnormal;
        case CoinType::BonusCoin1:
            return &Bonus1;
        case CoinType::CoinWall:
            return &Coinwalls;
        case CoinType::CoinShower:
            return &Coinshower;
        case CoinType::CoinGift:
            return &Coingift;
        case CoinType::BonusCoinGiant:
            return &Coingiant;
        case CoinType::XP15:
            return &Coinxp15;
        case CoinType::XP30:
            return &Coinxp30;
        case CoinType::XP50:
            return &Coinxp50;
        case CoinType::GiantCoin:
            return &Giantcoin;
        // Prizes have no template here; CreateCoin hands them to PrizeManager before it asks for
        // one.
        case CoinType::CoinPrize:
            return nullptr;
    }
    // Reached only by a value that matches no case, for which the function must still return
    // something.
    return nullptr;
}

// Null does not always mean failure: a prize is made by PrizeManager and also gives null, so the
// caller has nothing to list. Otherwise null means an invalid kind, an unassigned template or a
// template without a CoinBase.
CoinBase* CoinManager::CreateCoin(int coinType, int prizeType, int prizeSubType, const glm::vec3& pos,
                                  const glm::quat& rot) {
    if (!IsValidCoinType(coinType)) return nullptr;
    auto type = static_cast<CoinType>(coinType);
    if (type == CoinType::CoinPrize) {
        // Both numbers go up by one on the way: the 2, 2 of the default layout arrives as 3, 3.
        if (PrizeManager* pm = prizeManager.Get()) pm->GenerateTypePrize(prizeType + 1, prizeSubType + 1, pos, rot);
        return nullptr;
    }
    const ObjectRef* templ = TemplateOf(type);
    GameObject* original = templ ? templ->Get() : nullptr;
    if (!original) return nullptr;
    GameObject& copy = scene().Instantiate(*original, pos, rot, &gameObject());
    auto* coin = copy.GetComponent<CoinBase>();
    if (!coin) {
        // The clone is already in the scene, so it is removed again; otherwise it would stay there
        // as an object no list knows.
        scene().Destroy(copy);
        return nullptr;
    }
    coin->cointType = type;
    coin->prizeType = static_cast<PrizeType>(prizeType);
    coin->prizeSubType = static_cast<PrizeSubType>(prizeSubType);
    return coin;
}

void CoinManager::CreateBonusItem(const glm::vec3& pos, const glm::quat& rot, int type) {
    if (CoinBase* coin = CreateCoin(type, 0, 0, pos, rot))
        if (GameManager* gm = gameManager.Get()) gm->AddCon(coin);
}

// True means a replacement was asked for, not that one happened: GameManager does nothing when the
// coin it picks is not a plain one. On a basic level a prize and a credit are given instead, and
// the result is false.
bool CoinManager::GenerateRandomBonus() {
    ScoreManager* score = scoreManager.Get();
    GameManager* gm = gameManager.Get();
    if (score && score->isBasicLevel()) {
        if (PrizeManager* pm = prizeManager.Get()) pm->GenerateRandomPrize();
        score->SetScoreCoinsUp(1);
        score->SetCoinsCount();
        ShowBonusGiant();
        return false;
    }
    float r = app().random.Range(0.0f, 10.9f);
    // Draws below 3 give no bonus.
    if (r < 3.0f || !gm) return false;
    if (gm->GetCoins() >= gm->settings.MaxCoinCount) return false;
    if (gm->GetBonusCount() >= gm->settings.MaxBonusCount) return false;
    // Each whole step above 3 is one kind: 5.4 gives b = 2 and so kind 3, while 10 to 10.9 gives b
    // = 7 and kind 8.
    int b = static_cast<int>(std::trunc(r - 3.0f));
    // Kinds 4 and 5 need more room: with a MaxCoinCount of 60 they are refused from 50 coins on,
    // the others only from 60.
    if ((b == 3 || b == 4) && gm->GetCoins() + 10 >= gm->settings.MaxCoinCount) return false;
    gm->ReplaceRandonCoinWithBonus(b + 1);
    return true;
}

void CoinManager::Credit(int score) {
    if (ScoreManager* s = scoreManager.Get()) {
        s->SetScoreCoinsUp(score);
        s->SetCoinsCount();
    }
}

// The coin must outlive this call, since CoinBase still reads its kind and position afterwards and
// then destroys it. So nothing here may destroy it.
void CoinManager::OnCoinCollected(CoinBase* coin) {
    GameManager* gm = gameManager.Get();
    ScoreManager* score = scoreManager.Get();
    switch (coin->cointType) {
        case CoinType::Normal:
            // Raised before ShowNormalCoin, because SetViewText passes this count on with the
            // text.
            if (gm) gm->CollisionCount++;
            if (score) score->SetScoreCoinsUp(1);
            ShowNormalCoin();
            if (score) score->SetCoinsCount();
            break;
        case CoinType::BonusCoin1:
            log().Info("OnCoinCollected: BonusCoin1");
            Credit(2);
            ShowBonusCoin();
            break;
        case CoinType::CoinWall:
            log().Info("OnCoinCollected: CoinWall");
            if (gm) gm->WallAction();
            Credit(1);
            ShowBonusWall();
            break;
        case CoinType::CoinShower:
            log().Info("OnCoinCollected: CoinShower");
            CoinShower();
            break;
        case CoinType::CoinGift:
            log().Info("OnCoinCollected: CoinGift");
            Gift();
            break;
        case CoinType::BonusCoinGiant:
            log().Info("OnCoinCollected: BonusCoinGiant");
            GiantFromBonus();
            Credit(1);
            ShowBonusGiant();
            break;
        case CoinType::XP15:
        case CoinType::XP30:
        case CoinType::XP50:
            log().Info("OnCoinCollected xp15");
            Credit(15);
            ShowBonusXP();
            break;
        case CoinType::GiantCoin:
            log().Info("OnCoinCollected: GiantCoin");
            if (PrizeManager* pm = prizeManager.Get()) pm->GenerateRandomPrize();
            Credit(1);
            ShowBonusGiant();
            break;
        case CoinType::CoinPrize:
            // A prize earns no score or purse credit here; it only goes to PrizeManager.
            if (PrizeManager* pm = prizeManager.Get()) pm->AddPrizeToList(coin);
            break;
    }
}

void CoinManager::CoinShower() {
    GameManager* gm = gameManager.Get();
    int count = gm ? gm->settings.CoinsShowerCount : Settings{}.CoinsShowerCount;
    for (int i = 0; i < count; ++i) {
        // The coins start on a rising diagonal, so they do not begin inside one another: the first
        // at (-3, 10, 18), the fifth at (1, 16, 18).
        glm::vec3 pos{static_cast<float>(i) - 3.0f, 1.5f * static_cast<float>(i) + 10.0f, 18.0f};
        if (CoinBase* coin = CreateCoin(static_cast<int>(CoinType::Normal), 0, 0, pos, glm::quat(1, 0, 0, 0))) {
            Random& rnd = app().random;
            // Separate declarations fix the order of the three draws, so a given random sequence
            // gives the same angles.
            int a = rnd.Range(0, 90), b = rnd.Range(0, 90), c = rnd.Range(0, 90);
            coin->transform().SetLocalEulerAngles(
                {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)});
            if (gm) gm->AddCon(coin);
        }
        // Paid once per turn of the loop, even when no coin could be made.
        Credit(1);
        ShowCoinShower();
    }
}

void CoinManager::Gift() {
    GameManager* gm = gameManager.Get();
    GameObject* anchor = ExtraCoinPosition.Get();
    // Without the anchor there is no rotation to copy: the gift coins come unrotated.
    glm::quat rot = anchor ? anchor->transform().Rotation() : glm::quat(1, 0, 0, 0);
    for (int index = 0; index < 4; ++index) {
        // Fewer than four extra positions: the missing coins are skipped, the credit stays.
        if (static_cast<size_t>(index) < ExtraCoinPositionsList.size()) {
            // The kinds are the raw numbers 2 to 5, one of each, so renumbering CoinType would
            // change what a gift holds.
            if (CoinBase* coin = CreateCoin(index + 2, 0, 0, ExtraCoinPositionsList[static_cast<size_t>(index)], rot))
                if (gm) gm->AddCon(coin);
        }
        Credit(1);
        ShowBonusGift();
    }
}

// Collecting the bonus only drops the giant coin above the table. Its first contact then shakes
// the table through CoinBase, and its random prize comes when it is collected in turn.
void CoinManager::GiantFromBonus() {
    CoinBase* coin =
        CreateCoin(static_cast<int>(CoinType::GiantCoin), static_cast<int>(PrizeType::Prize2),
                   static_cast<int>(PrizeSubType::PrizeSub_1), {0.0f, 10.0f, 18.0f}, glm::quat(1, 0, 0, 0));
    if (coin)
        if (GameManager* gm = gameManager.Get()) gm->AddCon(coin);
}

// This and the Show methods below only pick the text; GameManager drops it while
// InfoViewPanel::g_fShow is off.
void CoinManager::ShowNormalCoin() {
    if (GameManager* gm = gameManager.Get()) gm->SetViewText(ViewText::Coin);
}
void CoinManager::ShowBonusCoin() {
    if (GameManager* gm = gameManager.Get()) gm->SetViewText(ViewText::BonusCoin);
}
void CoinManager::ShowBonusWall() {
    if (GameManager* gm = gameManager.Get()) gm->SetViewText(ViewText::CoinsWall);
}
void CoinManager::ShowCoinShower() {
    if (GameManager* gm = gameManager.Get()) gm->SetViewText(ViewText::CoinsShower);
}
void CoinManager::ShowBonusGift() {
    if (GameManager* gm = gameManager.Get()) gm->SetViewText(ViewText::Gift);
}
void CoinManager::ShowBonusGiant() {
    if (GameManager* gm = gameManager.Get()) gm->SetViewText(ViewText::GiantCoins);
}
void CoinManager::ShowBonusXP() {
    if (GameManager* gm = gameManager.Get()) gm->SetViewText(ViewText::BonusXP);
}

}  // namespace bt::game
