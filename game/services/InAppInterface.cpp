// Forwarding goes to another object only. InAppInterface itself answers no forwarded message,
// so two of them pointing at each other cannot bounce a result back and forth.
#include "game/services/InAppInterface.h"

#include <utility>
#include <vector>

#include "engine/platform/App.h"

namespace bt::game {

// Each frame the store's messages are taken and handed to Receive, which picks the entry point by
// name. That method logs the result and calls Forward, which offers it to every live
// PurchaseReceiver on the g_global object. A name Receive does not know is logged here and the
// loop goes on.
void InAppInterface::Update() {
    for (const StoreMessage& m : app().Services().Store().TakeMessages())
        if (!Receive(m.entryPoint, m.text)) log().Error("Store bridge: no entry point " + m.entryPoint);
}

// True means that the name was known, not that a receiver answered. Names are compared exactly,
// case included.
bool InAppInterface::Receive(std::string_view entryPoint, const std::string& text) {
    if (entryPoint == "purchaseSuccessed")
        purchaseSuccessed(text);
    else if (entryPoint == "purchaseFailed")
        purchaseFailed(text);
    else if (entryPoint == "purchaseCancelled")
        purchaseCancelled(text);
    else
        return false;
    return true;
}

void InAppInterface::purchaseSuccessed(const std::string& id) {
    log().Info("purchaseSuccessed: " + id);
    Forward("purchaseSuccessed", id);
}

void InAppInterface::purchaseFailed(const std::string& error) {
    log().Warning("purchaseFailed: " + error);
    Forward("purchaseFailed", error);
}

void InAppInterface::purchaseCancelled(const std::string& error) {
    log().Info("purchaseCancelled: " + error);
    Forward("purchaseCancelled", error);
}

void InAppInterface::Forward(std::string_view entryPoint, const std::string& text) {
    GameObject* target = g_global.Get();
    if (!target || target->MarkedForDestroy() || target == &gameObject()) {
        // The flag is set on the first report and not cleared afterwards, so a bad target costs
        // one error line instead of one per result.
        if (!std::exchange(reportedTarget_, true))
            log().Error(target == &gameObject()
                            ? "InAppInterface: g_global is its own object: results are not passed on"
                            : "InAppInterface: g_global is not assigned!");
        return;
    }
    // The receivers are collected first, because one that adds or removes components while
    // answering would change the list being walked.
    std::vector<Component*> receivers;
    for (const auto& c : target->Components())
        if (!c->IsDestroyed()) receivers.push_back(c.get());
    bool answered = false;
    // The call stands left of the ||, so it runs even when answered is already true; the other way
    // round, receivers after the first that answers would be skipped.
    for (Component* c : receivers)
        if (auto* receiver = dynamic_cast<PurchaseReceiver*>(c))
            scene().Guard(*c, entryPoint,
                          [&] { answered = receiver->OnPurchaseMessage(entryPoint, text) || answered; });
    if (!answered) log().Error(std::string(entryPoint) + " has no receiver on " + target->name);
}

}  // namespace bt::game
