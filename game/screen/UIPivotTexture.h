// A picture element drawn about its centre: kept centred on the rectangle it has at scale 1 while
// its object's scale changes (a growing glow), and turned by its object's rotation about the
// depth axis through the GUI transform (spinning rays). Manual size only, as any subclass of a
// kind; its object carries the pop-ups' tag and a manual size already scaled for the screen, as
// the bell does, so that scale 1 is its full size on any screen.
#pragma once

#include "game/screen/UIDrawTexture.h"

namespace bt::game {

class UIPivotTexture : public Cloneable<UIPivotTexture, UIDrawTexture> {
public:
    void CheckElement() override;
};

}  // namespace bt::game
