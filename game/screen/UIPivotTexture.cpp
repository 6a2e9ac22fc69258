// A world rotation that turns counter-clockwise seen through the UI camera turns the picture the
// same way on screen; the GUI rotation is clockwise, hence the sign.
#include "game/screen/UIPivotTexture.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace bt::game {

void UIPivotTexture::CheckElement() {
    if (!UI_Data) return;
    ImmediateGui* gui = Gui();
    if (!gui) return;
    if (rectIdentification == RectIdentification::Manual) {
        RectElement.x += (UI_Data->ManualSize.x - RectElement.width) * 0.5f;
        RectElement.y += (UI_Data->ManualSize.y - RectElement.height) * 0.5f;
    }
    const glm::quat q = transform().localRotation;
    const float turn = glm::degrees(2.0f * std::atan2(q.z, q.w));
    const glm::mat3 saved = gui->Matrix();
    gui->RotateAroundPivot(-turn, RectElement.Center());
    gui->DrawTexture(RectElement, UI_Data->Image);
    gui->SetMatrix(saved);
}

}  // namespace bt::game
