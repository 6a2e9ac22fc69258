// Draws the held picture with its fill; the element's own data keeps the current picture.
#include "game/screen/UIRetainedPicture.h"

#include "engine/gui/Image.h"

namespace bt::game {

void UIRetainedPicture::CheckElement() {
    const Image* holder = gameObject().GetComponent<Image>();
    ImmediateGui* gui = Gui();
    if (!holder || !gui || !UI_Data) {
        UIDrawTexture::CheckElement();
        return;
    }
    RectElement = ResizeForScreen(RectElement, static_cast<int32_t>(sizeSate), Screen());
    if (UI_Data->Image.name != holder->picture) UI_Data->Image = gui->Texture(holder->picture);
    if (!holder->enabled || holder->picture.empty()) return;
    const glm::vec4 tint = gui->color;
    gui->color *= holder->color;
    gui->DrawTexture(RectElement, UI_Data->Image,
                     holder->preserveAspect ? GuiScaleMode::ScaleToFit : GuiScaleMode::StretchToFill, holder->Fill());
    gui->color = tint;
}

}  // namespace bt::game
