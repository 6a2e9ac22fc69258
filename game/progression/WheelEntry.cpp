// The wheel opens ready to spin: its mode and motion are reset before its screen shows.
#include "game/progression/WheelEntry.h"

#include "game/progression/DailyRewardScript.h"
#include "game/progression/SpinWeelManager.h"

namespace bt::game {

void WheelEntry::SetPress() {
    DailyRewardScript* daily = Daily.Get();
    if (!daily) {
        log().Error("DailyRewardScript is not assigned!");
        return;
    }
    daily->StartSpin();
    if (daily->AllowedSpins() <= 0) return;  // the offer is up instead
    if (SpinWeelManager* wheel = SpinWeelManager::instance) wheel->InitWeelMode();
    if (GameObject* panel = WheelPanel.Get()) panel->SetActive(true);
}

}  // namespace bt::game
