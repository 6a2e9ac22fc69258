// The copy is stripped of everything that would make it a coin: it only sits there to be seen.
#include "game/menus/PrizeCollectView.h"

#include "engine/gui/Image.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/table/CoinBase.h"
#include "game/table/GameManager.h"
#include "game/table/SoundManager.h"

namespace bt::game {

void PrizeCollectView::OnEnable() {
    if (!TargerTexture) log().Error("Target Texture is not assigned!");
}

void PrizeCollectView::Update() {
    if (GameManager::instance && GameManager::instance->gameMode == GameMode::ViewMenu) gameObject().SetActive(false);
}

bool PrizeCollectView::OnMessage(std::string_view name) {
    return Dispatch(*this, name, {{"CloseView", &PrizeCollectView::CloseView}});
}

void PrizeCollectView::VievPrizeTexture(int number, GameObject* _prize) {
    // A pop-up hidden by a menu may still have its close pending: that close belongs to the old
    // copy, which goes now, so no display copy is ever left behind on the table.
    CancelInvoke("CloseView");
    if (GameObject* old = prize.Get()) scene().Destroy(*old);
    prize = {};
    if (number >= 1 && number <= 10)
        if (Image* image = TargerTexture.Get())
            image->picture = PrizeTexture.TexturePrize[static_cast<size_t>(number - 1)];
    if (_prize) {
        GameObject& copy = scene().Instantiate(*_prize, {0.0f, 12.0f, 13.0f}, glm::quat(1, 0, 0, 0), nullptr);
        prize = copy.Ref();
        if (auto* coin = copy.GetComponent<CoinBase>()) scene().Destroy(*coin);
        if (auto* body = copy.GetComponent<Rigidbody>()) scene().Destroy(*body);
        for (auto* collider : copy.GetComponentsInChildren<Collider>())
            if (&collider->gameObject() == &copy) scene().Destroy(*collider);
        for (GameObject* child : copy.Children()) scene().Destroy(*child);
    }
    double delay = SoundManager::instance ? SoundManager::instance->GetPrizeSoundLenght() : 3.0;
    Invoke("CloseView", delay);
}

void PrizeCollectView::CloseView() {
    if (GameObject* copy = prize.Get()) scene().Destroy(*copy);
    prize = {};
    gameObject().SetActive(false);
}

}  // namespace bt::game
