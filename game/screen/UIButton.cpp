// Screen buttons and the press message they send.
#include "game/screen/UIButton.h"

namespace bt::game {

void SendPress(GameObject& object, SendMessageOptions options) {
    const bool answered = object.SendMessage(kSetPressMessage);
    if (!answered && options == SendMessageOptions::RequireReceiver)
        object.scene().log().Error(std::string(kSetPressMessage) + " has no receiver on " + object.name);
}

void UIButton::CheckElement() {
    if (!UI_Data || !UI_Data->Style.normal.background) return;
    ImmediateGui* gui = Gui();
    if (!gui) return;
    if (gui->Button(RectElement, UI_Data->Text, UI_Data->Style, GuiId{gameObject().Serial(), gameObject().name}))
        Press();
}

}  // namespace bt::game
