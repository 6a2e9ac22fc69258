// A screen button: drawn with its style's normal-state background as the picture and its text;
// a completed press is announced as "SetPress" to every behaviour on the button's own object.
#pragma once

#include "game/screen/UIBase.h"

namespace bt::game {

// Whether a by-name message must find a receiver (a missing one is then logged).
enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

inline constexpr const char* kSetPressMessage = "SetPress";

// Sends "SetPress" to every behaviour of `object`; they run at once, inside the GUI pass.
void SendPress(GameObject& object, SendMessageOptions options);

class UIButton : public Cloneable<UIButton, UIBase> {
public:
    void CheckElement() override;
    void Press() { SendPress(gameObject(), messageOptions); }

    // How far the text keeps off either end, as a part of the button's height.
    static constexpr float kTextInset = 0.25f;

private:
    SendMessageOptions messageOptions = SendMessageOptions::DontRequireReceiver;
};

}  // namespace bt::game
