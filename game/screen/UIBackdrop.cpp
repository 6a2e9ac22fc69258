// The backdrop's rectangle is always the whole screen, wherever its object sits.
#include "game/screen/UIBackdrop.h"

#include "game/screen/UIButton.h"

namespace bt::game {

void UIBackdrop::CheckElement() {
    const glm::ivec2 screen = Screen();
    RectElement = GuiRect{0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    ImmediateGui* gui = Gui();
    if (!gui) return;
    GuiStyle style;
    style.backgroundColor = Color;
    if (!TakesPresses) {
        gui->Box(RectElement, GuiContent{}, style);
        return;
    }
    if (gui->Button(RectElement, GuiContent{}, style, GuiId{gameObject().Serial(), gameObject().name}))
        SendPress(gameObject(), SendMessageOptions::DontRequireReceiver);
}

}  // namespace bt::game
