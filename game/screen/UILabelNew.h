// A label whose text rectangle is a fraction of the screen, in its own style at font size 30.
#pragma once

#include "game/screen/UIBase.h"

namespace bt::game {

class UILabelNew : public Cloneable<UILabelNew, UIBase> {
public:
    GuiRect Size;    // fractions of the screen: x and width of its width, y and height of its height
    GuiStyle Style;  // the text's style (not UI_Data.Style)

    void CheckElement() override;
};

}  // namespace bt::game
