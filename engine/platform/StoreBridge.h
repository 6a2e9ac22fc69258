// The phone store's native bridge: it reports purchase results by the name of the entry point it
// calls ("purchaseSuccessed", "purchaseFailed", "purchaseCancelled") with one text, delivered on
// the main thread between frames. StandInStore is the bridge of a build without a store: its
// results are answers given by a tester (a script, or the test store card).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

enum class PurchaseResult { Succeeded, Failed, Cancelled };
std::string_view PurchaseResultName(PurchaseResult result);  // "success", "failed", "cancelled"
std::optional<PurchaseResult> ParsePurchaseResult(std::string_view text);
std::string_view StoreEntryPoint(PurchaseResult result);  // "purchaseSuccessed", ...

struct StoreMessage {
    std::string entryPoint;  // "purchaseSuccessed", ...
    std::string text;        // the product id, or the store's error text
};

class StoreBridge {
public:
    virtual ~StoreBridge() = default;
    // False for a bridge with no store behind it: nothing is sold and no money moves.
    virtual bool HasRealStore() const = 0;
    // The messages that arrived since the last call, oldest first.
    virtual std::vector<StoreMessage> TakeMessages() = 0;
};

class StandInStore final : public StoreBridge {
public:
    bool HasRealStore() const override { return false; }
    std::vector<StoreMessage> TakeMessages() override;

    // The store's answer for `product`: success reports the product id; a failure or a
    // cancellation reports an error text naming it.
    void Answer(PurchaseResult result, std::string_view product);
    int Answers() const { return answers_; }  // answered so far

private:
    std::vector<StoreMessage> pending_;
    int answers_ = 0;
};

}  // namespace bt
