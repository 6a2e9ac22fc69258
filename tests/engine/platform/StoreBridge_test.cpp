// The stand-in store: its answers arrive by the bridge's entry-point names, in order, once each.
#include "engine/platform/StoreBridge.h"

#include <gtest/gtest.h>

namespace bt {
namespace {

TEST(StandInStore, AnswersArriveByEntryPointOnceEach) {
    StandInStore store;
    EXPECT_FALSE(store.HasRealStore());
    store.Answer(PurchaseResult::Succeeded, "coins_450");
    store.Answer(PurchaseResult::Failed, "coins_120");
    store.Answer(PurchaseResult::Cancelled, "coins_1800");
    const auto messages = store.TakeMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].entryPoint, "purchaseSuccessed");
    EXPECT_EQ(messages[0].text, "coins_450") << "a success reports the product unchanged";
    EXPECT_EQ(messages[1].entryPoint, "purchaseFailed");
    EXPECT_NE(messages[1].text.find("coins_120"), std::string::npos);
    EXPECT_EQ(messages[2].entryPoint, "purchaseCancelled");
    EXPECT_NE(messages[2].text.find("coins_1800"), std::string::npos);
    EXPECT_TRUE(store.TakeMessages().empty()) << "taken once";
    EXPECT_EQ(store.Answers(), 3);
}

TEST(StandInStore, ResultNamesReadBack) {
    for (PurchaseResult r : {PurchaseResult::Succeeded, PurchaseResult::Failed, PurchaseResult::Cancelled})
        EXPECT_EQ(ParsePurchaseResult(PurchaseResultName(r)), r);
    // An unknown name has to come back as no result at all, so it can't pass for one of the three.
    EXPECT_EQ(ParsePurchaseResult("refund"), std::nullopt);
}

}  // namespace
}  // namespace bt
