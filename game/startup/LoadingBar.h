// The loading screen's bar: its fill follows the first scene's loader (the pause, then the load).
#pragma once

#include "engine/core/Behaviour.h"

namespace bt {
class Image;
}

namespace bt::game {

class LoadingBar : public Cloneable<LoadingBar, Behaviour> {
public:
    Ref<Image> Fill;  // a horizontal fill, set with the scene

    void Update() override;
};

}  // namespace bt::game
