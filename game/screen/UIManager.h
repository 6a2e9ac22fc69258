// The screen element manager: holds the depth-keyed registry of elements (which outlives scene
// loads), the UI camera they are projected through, and the reference resolution; in every GUI
// pass it gives each registered element its turn in ascending key order, so elements nearer
// the camera (larger keys) are drawn over those behind them.
#pragma once

#include <map>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"

namespace bt::game {

class UIBase;

class UIManager : public Cloneable<UIManager, Behaviour> {
public:
    // The registry: one element per key, ascending. Elements enter and leave it themselves.
    static std::map<float, UIBase*> GUIElements;
    static UIManager* instance;   // the manager enabled last
    static Ref<Camera> UICamera;  // the camera on that manager's object

    glm::vec2 TargetResolution{640.0f, 1136.0f};  // pixels the layout was authored for
    float ratio = 0.0f;                           // TargetResolution.x / TargetResolution.y

    ~UIManager() override;
    void OnEnable() override;
    void OnDestroy() override { Forget(); }
    void OnGUI() override;

    float GetScale() const;  // layout width (LayoutWidth) / reference width
    float GetRatio() const { return ratio; }

    static void AddGuiElement(float depth, UIBase* element) { AddElement(depth, element); }
    // Enters `element` under `depth`, raising a local copy of it by 0.01 until the key is free;
    // the element's own depth is left alone.
    static void AddElement(float depth, UIBase* element);
    static void RemoveGuiElement(int index);  // by position in key order; out of range does nothing

private:
    void Forget();
};

}  // namespace bt::game
