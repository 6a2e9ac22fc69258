// Drawn first of the loading screen (the deepest element), under the logo and the bar.
#include "game/startup/LoadingBackdrop.h"

#include <algorithm>

namespace bt::game {

GuiRect BackdropRect(glm::vec2 picture, glm::ivec2 screen) {
    const glm::vec2 s(screen);
    if (picture.x <= 0 || picture.y <= 0) return {0, 0, s.x, s.y};
    const float cover = std::max(s.x / picture.x, s.y / picture.y);
    const float fit = std::min(s.x / picture.x, s.y / picture.y);
    // Covering would cut off more than a sixth of the picture's width or height: fit it instead.
    const float scale = fit / cover < 5.0f / 6.0f ? fit : cover;
    const glm::vec2 size = picture * scale;
    return {(s.x - size.x) * 0.5f, (s.y - size.y) * 0.5f, size.x, size.y};
}

void LoadingBackdrop::CheckElement() {
    const glm::ivec2 screen = Screen();
    RectElement = GuiRect{0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    ImmediateGui* gui = Gui();
    if (!gui) return;
    GuiStyle block;
    block.backgroundColor = Color;
    gui->Box(RectElement, GuiContent{}, block);
    if (!UI_Data || !UI_Data->Image) return;
    const GuiRect rect = BackdropRect(UI_Data->Image.size, screen);
    gui->DrawTexture(rect, UI_Data->Image);
}

}  // namespace bt::game
