// The right panel's free-coins button logs its press; the free-games state does nothing.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

class RightMenuButton : public Cloneable<RightMenuButton, Behaviour> {
public:
    enum class RB_State : int32_t { FreeGames = 0, MoreCoins = 1 };
    RB_State state = RB_State::FreeGames;

    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &RightMenuButton::SetPress}});
    }
    void SetPress() {
        if (state == RB_State::MoreCoins) log().Error("MORE COINS");
    }
};

}  // namespace bt::game
