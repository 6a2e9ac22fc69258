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
    const GuiStyle& style = UI_Data->Style;
    const bool pressed = gui->Button(RectElement, "", style, GuiId{gameObject().Serial(), gameObject().name});
    if (!UI_Data->Text.empty()) {
        // The text keeps off the picture's rounded ends, where a long translation would run over
        // its rim; it shrinks to fit in between.
        const float inset = RectElement.height * kTextInset;
        const GuiRect face{RectElement.x + inset, RectElement.y, RectElement.width - 2.0f * inset, RectElement.height};
        GuiStyle text = style;
        text.normal = text.hover = text.active = GuiStyleState{};
        text.backgroundColor = glm::vec4(0.0f);
        gui->Label(face, UI_Data->Text, text);
    }
    if (pressed) Press();
}

}  // namespace bt::game
