// The registry walk of the GUI pass. Press handlers run inside it and may show or hide
// elements, so the walk goes over a copy and skips whatever left the registry meanwhile.
#include "game/screen/UIManager.h"

#include <iterator>
#include <utility>
#include <vector>

#include "game/screen/UIBase.h"

namespace bt::game {

std::map<float, UIBase*> UIManager::GUIElements;
UIManager* UIManager::instance = nullptr;
Ref<Camera> UIManager::UICamera;

UIManager::~UIManager() { Forget(); }

void UIManager::Forget() {
    if (instance != this) return;
    instance = nullptr;
    UICamera = nullptr;
}

void UIManager::OnEnable() {
    instance = this;
    UICamera = Ref<Camera>(gameObject().GetComponent<Camera>());
    ratio = TargetResolution.x / TargetResolution.y;
}

float UIManager::GetScale() const { return LayoutWidth(ScreenPixels(scene()), TargetResolution) / TargetResolution.x; }

void UIManager::AddElement(float depth, UIBase* element) {
    while (!GUIElements.emplace(depth, element).second) depth += 0.01f;
}

void UIManager::RemoveGuiElement(int index) {
    if (index < 0 || static_cast<size_t>(index) >= GUIElements.size()) return;
    GUIElements.erase(std::next(GUIElements.begin(), index));
}

void UIManager::OnGUI() {
    if (GUIElements.empty()) return;
    const std::vector<std::pair<float, UIBase*>> snapshot(GUIElements.begin(), GUIElements.end());
    for (const auto& [key, element] : snapshot) {
        auto entry = GUIElements.find(key);
        if (entry == GUIElements.end() || entry->second != element) continue;  // hidden by a handler
        element->EnsureStartLayout();
        element->Check();
    }
}

}  // namespace bt::game
