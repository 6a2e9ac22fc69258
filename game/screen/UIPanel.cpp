// The start-time vertical shift of bottom- and centre-anchored panels, and a pop-up's click area.
#include "game/screen/UIPanel.h"

#include "game/screen/UIBackdrop.h"
#include "game/screen/UIBase.h"
#include "game/screen/UIManager.h"

namespace bt::game {

// Shifts a panel vertically to follow the screen's aspect and tells whether a point falls beside
// the panel's content. The shift adds to the current local position, so a second run would move
// the panel again. The click test reads rectangles left by the last GUI pass and does not
// recalculate them.
void UIPanel::Start() {
    if (consideYReposition != ConsideYReposition::Down && consideYReposition != ConsideYReposition::VCenter) return;
    const UIManager* manager = UIManager::instance;
    if (!manager) return;
    const glm::ivec2 screen = ScreenPixels(scene());
    // A difference, not a quotient: 640 x 1280 gives about -0.063, lowering a Down panel by about
    // 17.7, and a wide screen gives 0.
    const float aspectDelta = LayoutAspect(screen, manager->TargetResolution) - manager->ratio;
    glm::vec3& local = transform().localPosition;
    if (consideYReposition == ConsideYReposition::Down)
        local.y += aspectDelta * 280.0f;
    else
        local.y += (aspectDelta * 0.5f) * 100.0f;
}

bool UIPanel::ClickIsContains(const glm::vec3& inputPosition) const {
    if (!ClickBesideContent || !gameObject().ActiveInHierarchy()) return false;
    bool any = false;
    glm::vec2 lo{0.0f}, hi{0.0f};
    for (const UIBase* e : gameObject().GetComponentsInChildren<UIBase>()) {
        const GuiRect& r = e->RectElement;
        // A backdrop covers the whole screen, so counting it would leave no area beside the
        // content.
        if (dynamic_cast<const UIBackdrop*>(e) || !e->IsActiveAndEnabled() || !(r.width > 0.0f && r.height > 0.0f))
            continue;
        // The first rectangle seeds the box; starting from the zero corners would stretch it to
        // the screen's origin.
        lo = any ? glm::min(lo, glm::vec2(r.x, r.y)) : glm::vec2(r.x, r.y);
        hi = any ? glm::max(hi, glm::vec2(r.x + r.width, r.y + r.height)) : glm::vec2(r.x + r.width, r.y + r.height);
        any = true;
    }
    if (!any) return false;  // nothing shown to be beside
    const glm::ivec2 screen = ScreenPixels(scene());
    const glm::vec2 p{inputPosition.x, static_cast<float>(screen.y) - inputPosition.y};
    const bool onScreen =
        p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(screen.x) && p.y <= static_cast<float>(screen.y);
    // One box surrounds all elements, so gaps between them and its edges count as content.
    const bool onContent = p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    return onScreen && !onContent;
}

}  // namespace bt::game
