// The rate-for-coins button: marks the game rated, opens its store page and pays 200 coins; and
// its placeholder twin that only logs.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

class ShowFreeCoin : public Cloneable<ShowFreeCoin, Behaviour> {
public:
    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &ShowFreeCoin::SetPress}});
    }
    void SetPress();
};

class ShowFReeCoinss : public Cloneable<ShowFReeCoinss, Behaviour> {
public:
    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &ShowFReeCoinss::SetPress}});
    }
    void SetPress() { log().Error("MORE COINS HERE"); }
};

}  // namespace bt::game
