// A picture element: UI_Data.Image stretched over its rectangle, which may first be resized to
// the whole screen or to a 3:4 shape filling the screen's width or height.
#pragma once

#include "game/screen/UIBase.h"

namespace bt::game {

class UIDrawTexture : public Cloneable<UIDrawTexture, UIBase> {
public:
    enum class SizeSate : int32_t { None = 0, FullScreen = 1, Width = 2, Height = 3 };

    SizeSate sizeSate = SizeSate::None;

    void CheckElement() override;
};

// The sizing rule shared with UIRatePanel (state values as in UIDrawTexture::SizeSate): keeps
// x and y; changes nothing when the width already equals the screen width.
GuiRect ResizeForScreen(GuiRect rect, int32_t sizeState, glm::ivec2 screen);

}  // namespace bt::game
