// A label whose text lives in a retained-UI Text on the same object (the purse, score, level and
// timer labels that the table code writes). The Text is a data holder only: it sits under no
// canvas, so the retained UI never draws it; this element draws its text in UI_Data.Style.
#pragma once

#include "game/screen/UILabel.h"

namespace bt::game {

class UIRetainedText : public Cloneable<UIRetainedText, UILabel> {
public:
    void CheckElement() override;
};

}  // namespace bt::game
