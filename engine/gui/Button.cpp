// Button click dispatch to scene bindings and listeners.
#include "engine/gui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gui/Image.h"

namespace bt {

const glm::vec4& ButtonColors::For(ButtonState state) const {
    switch (state) {
        case ButtonState::Highlighted:
            return highlighted;
        case ButtonState::Pressed:
            return pressed;
        case ButtonState::Disabled:
            return disabled;
        case ButtonState::Normal:
            // Normal shares the return below with any value outside the enumeration.
            break;
    }
    return normal;
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    // Also reached when a graphic was set but its reference no longer resolves.
    return gameObject().GetComponent<Image>();
}

void SendUiEvent(Scene& scene, GameObject& target, std::string_view handler, GameObject& sender) {
    // The pointers are copied first, so a handler that adds or removes components does not disturb
    // this loop.
    std::vector<Component*> components;
    for (const auto& c : target.Components()) components.push_back(c.get());
    bool answered = false;
    for (Component* c : components) {
        if (c->IsDestroyed()) continue;
        bool returned = false;
        scene.Guard(*c, handler, [&] {
            // The call stands left of the ||, so every remaining component is asked even after one
            // has answered.
            answered = c->OnUiEvent(handler, sender) || answered;
            returned = true;
        });
        answered = answered || !returned;  // it threw: the handler exists and Guard logged why
    }
    if (!answered)
        scene.log().Error("Button " + sender.name + ": " + target.name + " has no handler " + std::string(handler));
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    GameObject& sender = gameObject();
    Scene& s = scene();
    // Both lists as they were at the click: what a handler adds joins from the next click.
    const std::vector<ClickBinding> bindings = onClick;
    const std::vector<Listener> listeners = listeners_.list;
    for (const ClickBinding& b : bindings) {
        // Resolved only when its turn comes, so a target destroyed by an earlier binding is
        // noticed here. The other bindings still run.
        GameObject* target = b.target.Get();
        if (!target || target->MarkedForDestroy()) {
            s.log().Error("Button " + sender.name + ": the target of " + b.handler + " is gone");
            continue;
        }
        SendUiEvent(s, *target, b.handler, sender);
    }
    // Each listener has its own Guard call, so they are run separately from one another and from
    // the bindings.
    for (const Listener& listener : listeners) s.Guard(*this, "onClick", [&] { listener(sender); });
    // True means the click was accepted, not that a handler answered it.
    return true;
}

}  // namespace bt
