// The retained UI of one scene: lays out its canvases, turns the pointer into clicks and hands
// the renderer a draw list. Works without a window; the app drives it every frame:
//   ui.SetScreenSize(size); ui.ProcessPointer(pointer);   // before the game's Update
//   if (ui.ConsumedThisFrame()) ...                        // the scene leaves this tap alone
//   renderer.Draw(ui.CollectDrawList());                   // after the GUI pass
// Order: canvases by sortingOrder (ties in creation order), inside a canvas parents before
// children and later siblings on top; the pointer hits the topmost thing drawn.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/gui/Button.h"
#include "engine/gui/UiDrawItem.h"
#include "engine/gui/UiRect.h"

namespace bt {

class Canvas;
class GameObject;
class Graphic;
class Scene;

struct PointerState {
    bool down = false;         // went down this frame
    bool held = false;         // is down at the end of this frame
    bool up = false;           // went up this frame (down and up may share a frame)
    glm::vec2 position{0.0f};  // pixels, origin bottom left
};

class UiSystem {
public:
    explicit UiSystem(Scene& scene, glm::vec2 screenSize = {640.0f, 1136.0f});
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void SetScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }
    glm::vec2 ScreenSize() const { return screenSize_; }

    // A click fires when the pointer goes down and comes up over the same interactable button.
    // Only objects shown (active in hierarchy, under an enabled canvas) with enabled components
    // take part. Handlers run inside this call.
    void ProcessPointer(const PointerState& pointer);
    // The pointer was over a raycast target at the last ProcessPointer.
    bool PointerOverUi() const { return overUi_; }
    // This frame's pointer input belongs to the UI: a press that started over it is going down,
    // held or released. The scene under the UI must not also take it as a tap.
    bool ConsumedThisFrame() const { return consumed_; }

    // Clicks the first shown, interactable button named `name` (creation order), wherever it
    // lies on screen. False when there is none.
    bool Press(std::string_view name);

    std::vector<UiDrawItem> CollectDrawList() const;

    // Queries, on the current layout.
    Graphic* HitTest(glm::vec2 position) const;  // topmost raycast target, or null
    Button* ButtonAt(glm::vec2 position) const;  // where a press there goes (maybe not interactable)
    ButtonState StateOf(const Button& button) const;
    UiRect RectOf(const GameObject& object) const;

private:
    struct Node {
        GameObject* object;
        UiFrame frame;
    };
    struct Layer {
        const Canvas* canvas;
        UiFrame frame;
    };
    std::vector<Node> Walk() const;  // everything shown, in draw order
    void Visit(GameObject& object, const UiFrame& frame, std::vector<Node>& out, std::vector<Layer>& layers) const;
    static Graphic* TopGraphic(const std::vector<Node>& nodes, glm::vec2 position);
    static Button* ButtonFor(const Graphic& hit);

    Scene& scene_;
    glm::vec2 screenSize_;
    Ref<Button> pressed_;  // the button a press went down on
    Ref<Button> hovered_;  // the button under the pointer
    bool held_ = false;
    bool pressOnUi_ = false;
    bool overUi_ = false;
    std::optional<glm::vec2> hitAt_;  // where overUi_ and hovered_ were found
    bool consumed_ = false;
};

}  // namespace bt
