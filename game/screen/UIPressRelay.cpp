// The relay logs, as a retained button does, a target that is gone or has no such handler.
#include "game/screen/UIPressRelay.h"

#include <vector>

namespace bt::game {

void UIPressRelay::SetPress() {
    GameObject& sender = gameObject();
    GameObject* target = Target.Get();
    if (!target || target->MarkedForDestroy()) {
        log().Error("Button " + sender.name + ": the target of " + Handler + " is not set");
        return;
    }
    std::vector<Component*> components;
    for (const auto& c : target->Components()) components.push_back(c.get());
    bool answered = false;
    for (Component* c : components) {
        if (c->IsDestroyed()) continue;
        bool returned = false;
        scene().Guard(*c, Handler, [&] {
            answered = c->OnUiEvent(Handler, sender) || answered;
            returned = true;
        });
        answered = answered || !returned;  // it threw: the handler exists and Guard logged why
    }
    if (!answered) log().Error("Button " + sender.name + ": " + target->name + " has no handler " + Handler);
}

}  // namespace bt::game
