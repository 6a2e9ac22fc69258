// A label element: its picture if it has one, else its text in its own style.
#pragma once

#include "game/screen/UIBase.h"

namespace bt::game {

class UILabel : public Cloneable<UILabel, UIBase> {
public:
    void CheckElement() override;
};

}  // namespace bt::game
