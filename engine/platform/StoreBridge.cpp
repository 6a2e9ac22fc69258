// Store result names and the stand-in store's answers.
#include "engine/platform/StoreBridge.h"

#include <utility>

namespace bt {
namespace {

// Translates purchase results to and from text and queues a tester's answers as the messages a
// store would send. Answer adds to the queue and TakeMessages empties it, with no lock between
// them, so both belong on one thread.
constexpr PurchaseResult kResults[] = {PurchaseResult::Succeeded, PurchaseResult::Failed, PurchaseResult::Cancelled};

}  // namespace

std::string_view PurchaseResultName(PurchaseResult result) {
    switch (result) {
        case PurchaseResult::Succeeded:
            return "success";
        case PurchaseResult::Failed:
            return "failed";
        case PurchaseResult::Cancelled:
            return "cancelled";
    }
    return "failed";
}

std::optional<PurchaseResult> ParsePurchaseResult(std::string_view text) {
    // The match is exact, and a result absent from kResults would not parse.
    for (PurchaseResult r : kResults)
        if (PurchaseResultName(r) == text) return r;
    return std::nullopt;
}

std::string_view StoreEntryPoint(PurchaseResult result) {
    switch (result) {
        case PurchaseResult::Succeeded:
            return "purchaseSuccessed";
        case PurchaseResult::Failed:
            return "purchaseFailed";
        case PurchaseResult::Cancelled:
            return "purchaseCancelled";
    }
    return "purchaseFailed";
}

// Hands over the whole queue and leaves an empty one, so each message is delivered once.
std::vector<StoreMessage> StandInStore::TakeMessages() { return std::exchange(pending_, {}); }

void StandInStore::Answer(PurchaseResult result, std::string_view product) {
    std::string text(product);
    // A failure for "gems" queues "purchaseFailed" with "Test store: the purchase of gems failed".
    if (result == PurchaseResult::Failed) text = "Test store: the purchase of " + text + " failed";
    if (result == PurchaseResult::Cancelled) text = "Test store: the purchase of " + text + " was cancelled";
    pending_.push_back({std::string(StoreEntryPoint(result)), std::move(text)});
    ++answers_;
}

}  // namespace bt
