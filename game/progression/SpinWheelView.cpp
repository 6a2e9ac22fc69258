// The wheel's own close sets Playing after hiding the screen, whatever is restored here.
#include "game/progression/SpinWheelView.h"

#include "game/table/GameManager.h"

namespace bt::game {

void SpinWheelView::OnEnable() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    mOldMode = gm->gameMode;
    gm->gameMode = GameMode::ViewMenu;
}

void SpinWheelView::OnDisable() {
    if (GameManager* gm = GameManager::instance) gm->gameMode = mOldMode;
}

}  // namespace bt::game
