// The base of every screen element: a behaviour on an object in front of the UI camera whose
// GUI rectangle is worked out again in every pass from where that camera sees the object.
// Elements enter the depth-keyed registry of UIManager when enabled and leave it when disabled;
// once before their first frame they scale to the layout width and shift for its aspect ratio.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/gui/ImmediateGui.h"
#include "game/screen/UIData.h"

namespace bt::game {

// Objects with this tag keep their authored scale and font size; they are still shifted for
// the aspect ratio.
inline constexpr const char* kInfoPopupsTag = "infoPopups";

// The screen in pixels: the GUI context's, else the app's, else the reference 640 x 1136.
glm::ivec2 ScreenPixels(const Scene& scene);
// The width the reference layout is laid out across: the screen's own width on a screen as tall
// as the reference's shape or taller; on a wider one (a tablet, a landscape window), a column of
// the reference's shape as tall as the screen, in its middle, so the layout is scaled by the
// height there and keeps its shape.
float LayoutWidth(glm::ivec2 screen, glm::vec2 reference);
// That column's width / height: the screen's aspect, or exactly the reference's on a wide screen.
float LayoutAspect(glm::ivec2 screen, glm::vec2 reference);
// A rectangle given as fractions of the screen: x and width of its width, y and height of its height.
GuiRect ScreenFraction(const GuiRect& fractions, glm::ivec2 screen);

class UIBase : public Behaviour {
public:
    UIBase() = default;
    UIBase(const UIBase& other);  // a copy takes the scene-set fields and starts afresh
    ~UIBase() override;

    GuiRect RectElement;            // where the element is drawn in this pass
    std::optional<UIData> UI_Data;  // set with the scene; the kinds draw nothing without it
    RectIdentification rectIdentification = RectIdentification::Automatic;

    // Draws the element into RectElement and handles its input.
    virtual void CheckElement() = 0;

    void OnEnable() override { Init(); }
    void Start() override;
    void OnDisable() override { Unregister(); }
    void OnDestroy() override { Unregister(); }

    void Init();        // first-enable set-up (once), then registration
    void AddElement();  // enter the registry under Depth, raising Depth by 0.01 on collisions
    GuiRect CalculateRect();
    void Check();  // the element's turn in a pass: RectElement = CalculateRect(), then CheckElement()
    void InitSize();
    void InitPosition();
    void SetScale(float scale);
    void SetFontSize(float scale);
    void SetPosition(float delta);
    glm::vec2 GetElementSize() const;
    void SetRect(const GuiRect& r) { RectElement = r; }
    GuiRect GetRect() const { return RectElement; }

    // The start-time scaling and shift, unless done already. Start does them; an element
    // shown during a frame takes its first turn in that frame's pass, before its Start, and
    // does them then so that it is never drawn unscaled.
    void EnsureStartLayout();

protected:
    ImmediateGui* Gui() const { return ImmediateGui::Of(scene()); }
    glm::ivec2 Screen() const { return ScreenPixels(scene()); }

private:
    void Unregister();

    float Depth = 0.0f;             // registry key: -world z at the first enable, raised on collisions
    glm::vec3 pos{0.0f};            // last screen point; z the distance from the camera
    GuiRect rect;                   // last result of CalculateRect
    glm::vec2 elementSize{0.0f};    // natural size, looked up while still zero
    glm::vec3 startPosition{0.0f};  // local position at the first enable
    int startFontSize = 0;
    bool init = false;
    bool initSize = false;
    bool initPosition = false;  // the aspect shift has been done (once)
};

}  // namespace bt::game
