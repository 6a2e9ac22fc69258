// Runs only while the panel is visible, so opening a menu hides it until the next level-up.
#include "game/progression/LevelUpView.h"

#include "game/table/GameManager.h"

namespace bt::game {

void LevelUpView::Update() {
    if (GameManager::instance && GameManager::instance->gameMode == GameMode::ViewMenu) gameObject().SetActive(false);
}

}  // namespace bt::game
