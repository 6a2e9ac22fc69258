// A coin-pack button of the shop: names its pack by the coins it holds. This build has no store
// to ask, so a press only reports the pack.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

enum class PurchCoin : int32_t { One = 120, Two = 450, Three = 1050, Four = 1800 };

class Pursh : public Cloneable<Pursh, Behaviour> {
public:
    PurchCoin purchCoin = PurchCoin::One;

    bool OnMessage(std::string_view name) override { return Dispatch(*this, name, {{"SetPress", &Pursh::SetPress}}); }
    void SetPress();
};

}  // namespace bt::game
