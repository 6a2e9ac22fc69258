// A picture whose look lives in a retained-UI Image on the same object: its picture name, tint
// and fill (the bell's charge ring, the tap-bar slots, the level bar). The Image is a data
// holder under no canvas; this element draws it in its rectangle, sized like UIDrawTexture.
#pragma once

#include "game/screen/UIDrawTexture.h"

namespace bt::game {

class UIRetainedPicture : public Cloneable<UIRetainedPicture, UIDrawTexture> {
public:
    void CheckElement() override;
};

}  // namespace bt::game
