// Copies the held text into the element's data before drawing it as a label.
#include "game/screen/UIRetainedText.h"

#include "engine/gui/Text.h"

namespace bt::game {

void UIRetainedText::CheckElement() {
    if (const Text* holder = gameObject().GetComponent<Text>(); holder && UI_Data) UI_Data->Text = holder->text;
    UILabel::CheckElement();
}

}  // namespace bt::game
