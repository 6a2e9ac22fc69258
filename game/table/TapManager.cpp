// The drop rule: inside the tap zone's box, a free slot, a hit on the table, a coin in the purse.
#include "game/table/TapManager.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "game/progression/ScoreManager.h"
#include "game/table/CoinBase.h"
#include "game/table/CoinManager.h"
#include "game/table/GameManager.h"
#include "game/table/TextFormat.h"

namespace bt::game {

// Turns a press into a coin dropped on the table, and keeps the bar of slots that limits such
// drops. Start looks up the managers and reads the anchor that fixes a dropped coin's height,
// rotation and least z. Update passes a press on to ConvertTouchPoint, which runs its tests in
// order and then spends a slot and asks the coin manager for a coin. TapCount, the number of spent
// slots, links this to EnableBar, which gives the slots back one by one.
void TapManager::Start() {
    gameManager = scene().FindObjectOfType<GameManager>();
    if (!gameManager) log().Error("GameManager not found!");
    coinManager = scene().FindObjectOfType<CoinManager>();
    if (!coinManager) log().Error("CoinManager not found!");
    scoreManager = scene().FindObjectOfType<ScoreManager>();
    if (!scoreManager) log().Error("ScoreManager not found!");
    if (GameObject* anchor = TargetFirstScreenTransform.Get()) {
        if (Camera* camera = Camera::Main(scene()))
            firstScreenPosition = camera->WorldToScreenPoint(anchor->transform().Position());
        coinsPosition = anchor->transform().Position();
        coinsRotation = anchor->transform().Rotation();
    } else {
        log().Error("TargetFirstScreenPosition is not assigned!");
    }
    TapCount = 0;
}

void TapManager::Update() {
    GameManager* gm = gameManager.Get();
    if (!gm || gm->gameMode != GameMode::Playing) return;
    Input& input = app().input();
    if (input.PointerConsumedByUI()) return;  // a press on a button is not also a tap on the table
    if (auto p = input.PressStart()) ConvertTouchPoint({p->x, p->y, 0.0f});
}

void TapManager::ConvertTouchPoint(const glm::vec3& touchPosition) {
    GameManager* gm = gameManager.Get();
    if (!gm || gm->gameMode != GameMode::Playing) return;
    Camera* camera = Camera::Main(scene());
    if (!camera) return;
    // The z passed here is the anchor's depth from the camera, so x is the point under the finger
    // at that depth, not where the ray meets the table.
    float dropX = camera->ScreenToWorldPoint({touchPosition.x, touchPosition.y, firstScreenPosition.z}).x;
    Ray ray = camera->ScreenPointToRay({touchPosition.x, touchPosition.y});

    if (GameObject* zone = TouchObjectTransform.Get()) {
        if (auto* box = zone->GetComponent<BoxCollider>())
            bounds = box->Bounds();
        else
            log().Error("TouchObjectTransform collaidet is null!");
    } else {
        log().Error("TouchObjectTransform is not assigned!");
    }
    if (!bounds.IntersectRay(ray)) return;
    // With TapCount equal to the bar's size the tap is dropped; an empty bar therefore lets no
    // coin through.
    if (TapCount >= static_cast<int>(TapCoinsBar.size())) return;

    auto hit = app().physics().Raycast(ray, std::numeric_limits<float>::infinity());
    if (!hit) return;
    float hitZ = hit->point.z;

    // Done before the purse is checked, so a tap with no coins left also counts as a touch.
    gm->SetTapZoneState(false);
    gm->SetZeroWait();

    ScoreManager* score = scoreManager.Get();
    if (!score) return;
    int purse = score->GetCoinsCount();
    if (purse <= 0) {
        gm->ShopAlertView();
        return;
    }

    StoredSettings& prefs = app().settings();
    const int coinsDown = prefs.AddInt("CoinsDown", 1, 0);
    int compare = prefs.GetString("rate1Done", "").empty() ? prefs.GetInt("rateCounter", 0)
                                                           : prefs.GetInt("alertcounterafterno", 0);
    prefs.SetInt("CompareCount", compare);
    log().Info("--> CoinsDown: " + std::to_string(coinsDown));
    log().Info("--> Rate: " + std::to_string(compare));

    TapBarViev();
    // Only the label is written here, from the count read above: a purse of 10 shows 9.
    if (score->CoinsCount) score->CoinsCount->text = std::to_string(purse - 1);

    // The coin never lands nearer than the anchor's z: with the anchor at 1, a hit at -2 gives 1
    // and a hit at 3 gives 3.
    glm::vec3 pos{dropX, coinsPosition.y, std::max(hitZ, coinsPosition.z)};
    if (CoinManager* cm = coinManager.Get()) {
        // The drop is counted and listed only when a coin was really made, which keeps the table's
        // tally true.
        if (CoinBase* coin = cm->CreateCoin(static_cast<int>(CoinType::Normal), 0, 0, pos, coinsRotation)) {
            coin->droppedByTap = true;
            gm->counts.dropped++;
            gm->AddCon(coin);
        }
    }
}

// TapCount doubles as the index of the next free slot: at 2 the third image is switched, then the
// count becomes 3.
void TapManager::TapBarViev() {
    if (TapCount >= 0 && TapCount < static_cast<int>(TapCoinsBar.size()))
        if (Image* slot = TapCoinsBar[static_cast<size_t>(TapCount)].Get()) slot->picture = DisableBarImage;
    TapCount += 1;
}

// The index counts from 1, so passing TapCount restores the slot spent last: 3 refills slot 2 and
// leaves a count of 2.
void TapManager::EnableTapBarImage(int index) {
    TapCount -= 1;
    int slotIndex = index - 1;
    if (slotIndex >= 0 && slotIndex < static_cast<int>(TapCoinsBar.size()))
        if (Image* slot = TapCoinsBar[static_cast<size_t>(slotIndex)].Get()) slot->picture = EnableBarImage;
    if (TapCount < 0) TapCount = 0;
}

// Refills from the last spent slot backwards, each step starting the next as a new coroutine. Four
// spent slots come back over about 0.18 seconds, the first at once. The count is read again after
// the wait, so a coin dropped meanwhile is refilled too.
Task TapManager::EnableBar() {
    if (TapCount <= 0) co_return;
    EnableTapBarImage(TapCount);
    co_await WaitSeconds{0.06};
    if (TapCount > 0) StartCoroutine(EnableBar());
}

}  // namespace bt::game
