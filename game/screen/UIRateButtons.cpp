// Screen-fraction buttons.
#include "game/screen/UIRateButtons.h"

namespace bt::game {

// Without data, a normal background or a gui, nothing is drawn and no press can register;
// otherwise a click calls Press at once.
void UIRateButtons::CheckElement() {
    if (!UI_Data || !UI_Data->Style.normal.background) return;
    ImmediateGui* gui = Gui();
    if (!gui) return;
    if (gui->Button(ScreenFraction(Size, Screen()), UI_Data->Text, UI_Data->Style,
                    GuiId{gameObject().Serial(), gameObject().name}))
        Press();
}

}  // namespace bt::game
