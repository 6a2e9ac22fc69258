// Screen-fraction pictures.
#include "game/screen/UIRatePanel.h"

#include "game/screen/UIDrawTexture.h"

namespace bt::game {

// The resize comes before the data check, so RectElement is updated even when there is no picture
// to draw.
void UIRatePanel::CheckElement() {
    const glm::ivec2 screen = Screen();
    RectElement = ResizeForScreen(RectElement, static_cast<int32_t>(sizeSate), screen);
    if (!UI_Data) return;
    if (ImmediateGui* gui = Gui()) gui->DrawTexture(ScreenFraction(Size, screen), UI_Data->Image);
}

}  // namespace bt::game
