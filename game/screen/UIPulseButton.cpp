// Centring a pulsing button on its rest rectangle.
#include "game/screen/UIPulseButton.h"

namespace bt::game {

// The first call records the scale; each call then recentres a manually sized rectangle before
// UIButton takes over.
void UIPulseButton::CheckElement() {
    if (!rested_) {
        rested_ = true;
        restScale_ = glm::vec2(transform().localScale);
    }
    if (UI_Data && rectIdentification == RectIdentification::Manual) {
        const glm::vec2 rest = UI_Data->ManualSize * restScale_;
        // A rest width of 100 against a current 120 moves x by -10.
        RectElement.x += (rest.x - RectElement.width) * 0.5f;
        RectElement.y += (rest.y - RectElement.height) * 0.5f;
    }
    UIButton::CheckElement();
}

}  // namespace bt::game
