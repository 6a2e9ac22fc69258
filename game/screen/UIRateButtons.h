// A button whose rectangle is a fraction of the screen; a press sends "SetPress" like UIButton.
#pragma once

#include "game/screen/UIButton.h"

namespace bt::game {

class UIRateButtons : public Cloneable<UIRateButtons, UIBase> {
public:
    GuiRect Size;  // fractions of the screen, as for UILabelNew

    void CheckElement() override;
    void Press() { SendPress(gameObject(), messageOptions); }

private:
    SendMessageOptions messageOptions = SendMessageOptions::DontRequireReceiver;
};

}  // namespace bt::game
