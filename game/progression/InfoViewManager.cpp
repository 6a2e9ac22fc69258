// Announcement sequences run on the manager (so hiding an announcement does not cut its close).
#include "game/progression/InfoViewManager.h"

#include "engine/gui/Image.h"
#include "game/menus/MoveScript.h"
#include "game/table/CoinManager.h"
#include "game/table/GameManager.h"
#include "game/table/SoundManager.h"

namespace bt::game {

// Looks up the two managers and records where each announcement object stands before anything
// moves it; DestroyNormalCoinsText later puts the objects back at these positions. A missing
// manager or reference is logged and Start carries on, so the other methods test their references
// again before use.
void InfoViewManager::Start() {
    if (!viewTargetObject.Coin) log().Error("viewTargetObject is not assigned!");
    gameManager = scene().FindObjectOfType<GameManager>();
    if (!gameManager) log().Error("GameManager not found!");
    coinManager = scene().FindObjectOfType<CoinManager>();
    if (!coinManager) log().Error("CoinManager not found!");
    if (!LevelUpViewPanel) log().Error("LevelUpViewPanel is not assigned!");
    // An unassigned reference yields the origin as its home instead of stopping the recording of
    // the rest.
    auto home = [](const ObjectRef& ref) {
        GameObject* o = ref.Get();
        return o ? o->transform().Position() : glm::vec3(0.0f);
    };
    viewCoinOrgPos = home(viewTargetObject.Coin);
    viewBonusCoinOrgPos = home(viewTargetObject.BonusCoin);
    viewCoinsWallOrgPos = home(viewTargetObject.CoinsWall);
    viewCoinsShowerOrgPos = home(viewTargetObject.Shower);
    viewGiantCoinsOrgPos = home(viewTargetObject.GiantCoins);
    viewGiftOrgPos = home(viewTargetObject.Gift);
    viewBonusXPOrgPos = home(viewTargetObject.BonusXP);
    viewPrizeOrgPos = home(viewTargetObject.Prize);
}

// The name must stay equal to the string ViewLevelUp hands to Invoke.
bool InfoViewManager::OnMessage(std::string_view name) {
    return Dispatch(*this, name, {{"CloseLevelUp", &InfoViewManager::CloseLevelUp}});
}

// Picks the object for the kind and starts its announcement. The count matters for Coin alone,
// where it chooses the picture; a kind without a case returns with nothing started.
void InfoViewManager::SetViewerText(ViewText kind, int count) {
    ObjectRef target;
    switch (kind) {
        case ViewText::Coin:
            // Filled only while empty, so an object already held here is kept, whereas the other
            // kinds take theirs from viewTargetObject on each call.
            if (!vieNormalCoin) vieNormalCoin = viewTargetObject.Coin;
            if (GameObject* o = vieNormalCoin.Get()) {
                // Two and three coins have their own pictures and four or more share one: a count
                // of 7 shows CoinsParty.
                if (count == 2)
                    FixTexture(*o, coinsSeries.DubleCoins);
                else if (count == 3)
                    FixTexture(*o, coinsSeries.TripleCoins);
                else if (count >= 4)
                    FixTexture(*o, coinsSeries.CoinsParty);
                ViewCoinsText(*o);
            }
            return;
        case ViewText::BonusCoin:
            target = viewBonusCoin = viewTargetObject.BonusCoin;
            break;
        case ViewText::CoinsWall:
            target = viewCoinsWall = viewTargetObject.CoinsWall;
            break;
        case ViewText::CoinsShower:
            target = viewCoinsShower = viewTargetObject.Shower;
            break;
        case ViewText::GiantCoins:
            target = viewGiantCoins = viewTargetObject.GiantCoins;
            break;
        case ViewText::Gift:
            target = viewGift = viewTargetObject.Gift;
            break;
        case ViewText::BonusXP:
            target = viewBonusXP = viewTargetObject.BonusXP;
            break;
        default:
            return;
    }
    if (GameObject* o = target.Get()) ViewCoinsText(*o);
}

// Starts both halves of an announcement at once: MoveText shows the object on the next frame,
// DestroyNormalCoinsText hides it three seconds later. They take an ObjectRef, not the reference,
// because the object may be gone when they resume.
void InfoViewManager::ViewCoinsText(GameObject& obj) {
    StartCoroutine(MoveText(obj.Ref(), speedMove));
    StartCoroutine(DestroyNormalCoinsText(obj.Ref()));
}

Task InfoViewManager::MoveText(ObjectRef obj, float /*speed*/) {
    co_await NextFrame{};
    GameObject* o = obj.Get();
    if (!o) co_return;
    o->SetActive(true);
    if (auto* mover = o->GetComponent<moveScript>()) {
        mover->SetEnabled(true);
        mover->setSpeed(220);
    }
}

// Ends an announcement: stops the mover, returns the object to its recorded home, settles the
// collision bonus and hides the object.
Task InfoViewManager::DestroyNormalCoinsText(ObjectRef obj) {
    co_await WaitSeconds{3.0};
    GameObject* o = obj.Get();
    if (!o) co_return;
    if (auto* mover = o->GetComponent<moveScript>()) mover->SetEnabled(false);
    // The home is chosen by the object's name, not by the ViewText kind, so renaming an object in
    // the scene sends it to the fallback, the coin's home. "CoinWall", for example, returns to
    // viewCoinsWallOrgPos.
    const std::string& n = o->name;
    glm::vec3 home = n == "CoinSource"        ? viewCoinOrgPos
                     : n == "BonusXP"         ? viewBonusXPOrgPos
                     : n == "CoinGiant"       ? viewGiantCoinsOrgPos
                     : n == "CoinGift"        ? viewGiftOrgPos
                     : n == "BonusCoinSource" ? viewBonusCoinOrgPos
                     : n == "CoinWall"        ? viewCoinsWallOrgPos
                     : n == "CoinPrize"       ? viewPrizeOrgPos
                     : n == "CoinShower"      ? viewCoinsShowerOrgPos
                                              : viewCoinOrgPos;
    o->transform().SetPosition(home);
    GameManager* gm = gameManager.Get();
    // The count is tested before it is cleared: three collisions give one random bonus and leave
    // 0, so a second announcement ending right after finds nothing to reward. One collision gives
    // no bonus but is cleared too.
    if (gm && gm->CollisionCount > 1)
        if (CoinManager* cm = coinManager.Get()) cm->GenerateRandomBonus();
    if (gm) gm->CollisionCount = 0;
    o->SetActive(false);
}

void InfoViewManager::FixTexture(GameObject& obj, const std::string& texture) {
    if (auto* image = obj.GetComponent<Image>()) image->picture = texture;
}

// Keeps the panel up for the length of the level-up sound; a missing sound manager counts as
// length zero.
void InfoViewManager::ViewLevelUp() {
    if (GameObject* panel = LevelUpViewPanel.Get()) panel->SetActive(true);
    double delay = SoundManager::instance ? SoundManager::instance->GetLevelUpSoundLenght() : 0.0;
    // A level-up during the physics step or Update would see a zero delay run in this very
    // frame, before the panel was ever drawn: without a sound it closes on the next frame.
    if (delay > 0)
        Invoke("CloseLevelUp", delay);
    else
        StartCoroutine(CloseLevelUpNextFrame());
}

Task InfoViewManager::CloseLevelUpNextFrame() {
    co_await NextFrame{};
    CloseLevelUp();
}

// Both the timed and the next-frame close end here; without a panel it does nothing.
void InfoViewManager::CloseLevelUp() {
    if (GameObject* panel = LevelUpViewPanel.Get()) panel->SetActive(false);
}

}  // namespace bt::game
