// The store bridge's entry points: purchaseSuccessed, purchaseFailed and purchaseCancelled. Each
// logs the result and passes it on, by the same name with the same text, to the behaviours of
// g_global. The bridge's results are taken in this behaviour's Update, on the main thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace bt::game {

// A behaviour that answers forwarded store results ("purchaseSuccessed", ...). None of the
// game's does: a pack grants nothing.
class PurchaseReceiver {
public:
    virtual ~PurchaseReceiver() = default;
    // True when `entryPoint` is one this behaviour answers.
    virtual bool OnPurchaseMessage(std::string_view entryPoint, const std::string& text) = 0;
};

class InAppInterface : public Cloneable<InAppInterface, Behaviour> {
public:
    ObjectRef g_global;  // the receiver of forwarded results; never this behaviour's own object

    void Update() override;  // the bridge's results that arrived since the last frame

    void purchaseSuccessed(const std::string& id);
    void purchaseFailed(const std::string& error);
    void purchaseCancelled(const std::string& error);

    // Calls the entry point of that name; false for a name that is none of the three.
    bool Receive(std::string_view entryPoint, const std::string& text);

private:
    void Forward(std::string_view entryPoint, const std::string& text);

    bool reportedTarget_ = false;
};

}  // namespace bt::game
