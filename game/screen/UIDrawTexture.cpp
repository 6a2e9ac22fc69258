// Picture elements and the screen sizing rule.
#include "game/screen/UIDrawTexture.h"

namespace bt::game {

// Draws a picture over its rectangle after an optional resize to the screen, repeated in every
// pass because Check works the rectangle out afresh. The resize comes before the test for UI_Data,
// so RectElement holds the new size even when nothing is drawn.
GuiRect ResizeForScreen(GuiRect rect, int32_t sizeState, glm::ivec2 screen) {
    const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    if (rect.width == w) return rect;
    switch (static_cast<UIDrawTexture::SizeSate>(sizeState)) {
        case UIDrawTexture::SizeSate::FullScreen:
            rect.width = w;
            rect.height = h;
            break;
        case UIDrawTexture::SizeSate::Width:  // 3:4 across the whole width
            rect.width = w;
            // Divided as a float to keep the fraction: 640 pixels across give a height of about
            // 853.3.
            rect.height = static_cast<float>(4 * screen.x) / 3.0f;
            break;
        case UIDrawTexture::SizeSate::Height:  // 3:4 over the whole height
            rect.height = h;
            rect.width = static_cast<float>(3 * screen.y) * 0.25f;
            break;
        case UIDrawTexture::SizeSate::None:
            break;
    }
    return rect;
}

void UIDrawTexture::CheckElement() {
    RectElement = ResizeForScreen(RectElement, static_cast<int32_t>(sizeSate), Screen());
    if (!UI_Data) return;
    if (ImmediateGui* gui = Gui()) gui->DrawTexture(RectElement, UI_Data->Image);
}

}  // namespace bt::game
