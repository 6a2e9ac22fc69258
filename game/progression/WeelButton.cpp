// A stop press is ignored unless the wheel is spinning (the manager checks).
#include "game/progression/WeelButton.h"

#include "game/progression/SpinWeelManager.h"

namespace bt::game {

void WeelButton::SetPress() {
    SpinWeelManager* wheel = SpinWeelManager::instance;
    if (!wheel) return;
    if (init == Init::Start)
        wheel->StartWeel();
    else
        wheel->StopWeel();
}

}  // namespace bt::game
