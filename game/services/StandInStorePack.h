// Beside Pursh on a coin-pack button, in a build whose store is a stand-in: a press opens the
// test store card, which says that no money moves and lets the tester choose the store's answer.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "game/services/Pursh.h"

namespace bt::game {

// The stand-in store's name for a pack ("coins_120"); no real store knows it.
std::string StandInProduct(PurchCoin pack);

class StandInStorePack : public Cloneable<StandInStorePack, Behaviour> {
public:
    bool OnMessage(std::string_view name) override {
        return Dispatch(*this, name, {{"SetPress", &StandInStorePack::SetPress}});
    }
    void SetPress();
};

}  // namespace bt::game
