// A missing daily reward is a scene mistake: logged, the press does nothing.
#include "game/progression/GetASpinButton.h"

#include "game/progression/DailyRewardScript.h"

namespace bt::game {

void GetASpinButton::SetPress() {
    if (DailyRewardScript* daily = Daily.Get())
        daily->GetASpingBtns(id);
    else
        log().Error("DailyRewardScript is not assigned!");
}

}  // namespace bt::game
