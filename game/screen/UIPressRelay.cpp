// The relay logs, as a retained button does, a target that is gone or has no such handler.
#include "game/screen/UIPressRelay.h"

#include <vector>

#include "engine/gui/Button.h"

namespace bt::game {

void UIPressRelay::SetPress() {
    GameObject& sender = gameObject();
    GameObject* target = Target.Get();
    if (!target || target->MarkedForDestroy()) {
        log().Error("Button " + sender.name + ": the target of " + Handler + " is not set");
        return;
    }
    SendUiEvent(scene(), *target, Handler, sender);
}

}  // namespace bt::game
