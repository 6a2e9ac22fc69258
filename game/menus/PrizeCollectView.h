// The collect pop-up: the picture of the set and a display copy of the piece just won, shown
// for the length of the prize cue.
#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"

namespace bt {
class Image;
}

namespace bt::game {

struct ViewPrizeTexture {
    std::array<std::string, 10> TexturePrize;  // TexturePrize1 .. TexturePrize10
};

class PrizeCollectView : public Cloneable<PrizeCollectView, Behaviour> {
public:
    ViewPrizeTexture PrizeTexture;
    Ref<Image> TargerTexture;
    ObjectRef prize;

    void OnEnable() override;
    void Update() override;
    bool OnMessage(std::string_view name) override;

    void VievPrizeTexture(int number, GameObject* _prize);
    void CloseView();
};

}  // namespace bt::game
