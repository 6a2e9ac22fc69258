// A picture drawn into a fraction of the screen. Its element rectangle is still resized by its
// sizing state (for readers of RectElement) but not used for drawing.
#pragma once

#include "game/screen/UIBase.h"

namespace bt::game {

class UIRatePanel : public Cloneable<UIRatePanel, UIBase> {
public:
    enum class SizeSate : int32_t { None = 0, FullScreen = 1, Width = 2, Height = 3 };

    SizeSate sizeSate = SizeSate::None;
    GuiRect Size;  // fractions of the screen

    void CheckElement() override;
};

}  // namespace bt::game
