// A panel that closes itself a while after every showing; its rate button shows only while the
// player has not rated and the custom pop-up is allowed.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

class CloseThroughTime : public Cloneable<CloseThroughTime, Behaviour> {
public:
    float time = 3;  // seconds of game time
    ObjectRef rateUsButton;

    void OnEnable() override;
    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"Close", &CloseThroughTime::Close}});
    }
    void Close() { gameObject().SetActive(false); }
};

}  // namespace bt::game
