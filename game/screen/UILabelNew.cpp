// Screen-fraction labels.
#include "game/screen/UILabelNew.h"

namespace bt::game {

void UILabelNew::CheckElement() {
    if (!UI_Data) return;
    ImmediateGui* gui = Gui();
    if (!gui) return;
    if (UI_Data->Image) {
        gui->Label(RectElement, UI_Data->Image);
        return;
    }
    if (UI_Data->Text.empty()) return;
    Style.fontSize = 30;  // every pass, whatever the scene or the start-time scaling gave
    gui->Label(ScreenFraction(Size, Screen()), UI_Data->Text, Style);
}

}  // namespace bt::game
