// The start-time vertical shift of bottom- and centre-anchored panels.
#include "game/screen/UIPanel.h"

#include "game/screen/UIBase.h"
#include "game/screen/UIManager.h"

namespace bt::game {

void UIPanel::Start() {
    if (consideYReposition != ConsideYReposition::Down && consideYReposition != ConsideYReposition::VCenter) return;
    const UIManager* manager = UIManager::instance;
    if (!manager) return;
    const glm::ivec2 screen = ScreenPixels(scene());
    const float aspectDelta = LayoutAspect(screen, manager->TargetResolution) - manager->ratio;
    glm::vec3& local = transform().localPosition;
    if (consideYReposition == ConsideYReposition::Down)
        local.y += aspectDelta * 280.0f;
    else
        local.y += (aspectDelta * 0.5f) * 100.0f;
}

}  // namespace bt::game
