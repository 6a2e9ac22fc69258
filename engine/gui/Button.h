// A clickable control of the retained UI. Its clicks are bound in the scene: each binding names
// a target object and a handler, which the target's components answer in OnUiEvent with the
// pressed button's object as sender. Engine code and tests may add plain listeners too.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gui/Graphic.h"

namespace bt {

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

// Tints multiplied into the target graphic's colour for each state.
struct ButtonColors {
    glm::vec4 normal{1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};

    const glm::vec4& For(ButtonState state) const;
};

struct ClickBinding {
    ObjectRef target;     // the object whose components are asked
    std::string handler;  // the name they answer to, e.g. "MenuPanelButtons"
};

class Button : public Cloneable<Button> {
public:
    using Listener = std::function<void(GameObject& sender)>;

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by state; unset means the Image on our object
    ButtonColors colors;
    std::vector<ClickBinding> onClick;  // run in order on every click, before the listeners

    // Listeners are runtime wiring: a copy of the button starts without any.
    void AddListener(Listener listener) { listeners_.list.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.list.clear(); }

    Graphic* TargetGraphic() const;
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

    // Runs the bindings, then the listeners, over a copy of each list (handlers may edit them,
    // hide or destroy this button). Does nothing and returns false when not interactable.
    // A binding whose target is gone or that nobody answers is logged as an error.
    bool Click();

private:
    struct Listeners {
        std::vector<Listener> list;
        Listeners() = default;
        Listeners(const Listeners&) {}
        Listeners& operator=(const Listeners&) = delete;
    };
    Listeners listeners_;
};

// Asks every component of `target` to answer `handler` for a press on `sender`; an exception ends
// only that component's answer, and nobody answering is logged.
void SendUiEvent(Scene& scene, GameObject& target, std::string_view handler, GameObject& sender);

// Handler table for OnUiEvent, in the style of Behaviour::Dispatch:
//   bool OnUiEvent(std::string_view h, GameObject& s) override {
//       return DispatchUiEvent(*this, h, s, {{"MenuPanelButtons", &Switcher::MenuPanelButtons}});
//   }
template <class T>
using UiHandler = std::pair<std::string_view, void (T::*)(GameObject&)>;

template <class T>
bool DispatchUiEvent(T& self, std::string_view handler, GameObject& sender, std::initializer_list<UiHandler<T>> table) {
    for (const auto& [key, method] : table)
        if (key == handler) {
            (self.*method)(sender);
            return true;
        }
    return false;
}

}  // namespace bt
