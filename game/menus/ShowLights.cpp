// One endless sequence; like every timed sequence it ends when the object is hidden and is not
// started again when it is shown.
#include "game/menus/ShowLights.h"

#include "engine/render/Renderer.h"

namespace bt::game {

Task ShowLights::Blink() {
    for (;;) {
        co_await WaitSeconds{kPeriod};
        SetAll(Light);
        co_await WaitSeconds{kPeriod};
        SetAll(Org);
    }
}

void ShowLights::SetAll(const std::string& material) const {
    for (const ObjectRef& ref : Board)
        if (GameObject* lamp = ref.Get())
            if (auto* r = lamp->GetComponent<MeshRenderer>()) r->material = material;
}

}  // namespace bt::game
