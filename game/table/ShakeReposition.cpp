// Nothing moves unless the screen element manager, its camera and the target element are all there.
#include "game/table/ShakeReposition.h"

#include "engine/core/Camera.h"
#include "game/screen/UIBase.h"
#include "game/screen/UIManager.h"

namespace bt::game {

void ShakeReposition::Start() {
    const UIManager* manager = UIManager::instance;
    if (!manager) return;
    const Camera* camera = manager->gameObject().GetComponent<Camera>();
    const GameObject* target = Target.Get();
    const UIBase* element = target ? target->GetComponent<UIBase>() : nullptr;
    if (!camera || !element) return;
    // The element's rectangle counts y down from the top; screen points count it up from the bottom.
    const float height = static_cast<float>(ScreenPixels(scene()).y);
    const glm::vec3 world =
        camera->ScreenToWorldPoint({element->RectElement.x, height - element->RectElement.y, camera->nearClipPlane});
    const glm::vec3 position = transform().Position();
    transform().SetPosition({world.x, world.y, position.z});
}

}  // namespace bt::game
