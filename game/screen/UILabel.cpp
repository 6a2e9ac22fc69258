// Label elements.
#include "game/screen/UILabel.h"

namespace bt::game {

void UILabel::CheckElement() {
    if (!UI_Data) return;
    ImmediateGui* gui = Gui();
    if (!gui) return;
    if (UI_Data->Image) {
        gui->Label(RectElement, UI_Data->Image);  // the default label style
        return;
    }
    if (!UI_Data->Text.empty()) gui->Label(RectElement, UI_Data->Text, UI_Data->Style);
}

}  // namespace bt::game
