// Coin packs and the store bridge: a pack button only logs its line (and, with the stand-in store,
// opens the test store card); the store's results are logged and passed on to g_global once,
// unchanged; a target that is missing or is the bridge's own object gets one error line.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "game/screen/UIButton.h"
#include "game/services/InAppInterface.h"
#include "game/services/Pursh.h"
#include "game/services/StandInStoreCard.h"
#include "game/services/StandInStorePack.h"
#include "tests/game/services/ServicesFixture.h"

namespace bt::test {
namespace {

using game::PurchCoin;

// A pack button of our own: Pursh, and the test store card behind it, as the shop's have.
void AddCoinPack(GameObject& button, PurchCoin pack) {
    // The pack is set through the initialiser given to AddComponentWith, so the caller never holds
    // a Pursh whose pack it still has to set.
    button.AddComponentWith<game::Pursh>([pack](game::Pursh& p) { p.purchCoin = pack; });
    button.AddComponent<game::StandInStorePack>();
}

// One press: the raw number cast to PurchCoin and the line it must log. The number may lie outside
// the packs, as 999 does.
struct PackCase {
    int32_t coins;
    const char* line;  // empty: nothing
};

class PackButtons : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackButtons, OnlyLogTheirLine) {
    ServicesGame game;
    game.SetPurse(30);
    GameObject& button = game.app().scene().CreateObject("PackButton");
    AddCoinPack(button, static_cast<PurchCoin>(GetParam().coins));
    // Counted after the button is built, so lines from start-up or from adding the components are
    // not taken for the press's own.
    const size_t before = game.app().log.Entries().size();
    game::SendPress(button, game::SendMessageOptions::RequireReceiver);
    game.Frame();
    const auto& entries = game.app().log.Entries();
    // Tests the first character: the empty line of the 999 case starts with the terminator and so
    // takes the other branch.
    if (*GetParam().line) {
        // ASSERT, not EXPECT: back() below must be the line the press added, so the test stops
        // here when the count is wrong.
        ASSERT_EQ(entries.size(), before + 1);
        EXPECT_EQ(entries.back().text, GetParam().line);
        EXPECT_EQ(entries.back().level, LogLevel::Error);
    } else {
        EXPECT_EQ(entries.size(), before) << "a value outside the four writes nothing";
    }
    EXPECT_EQ(game.Purse(), 30) << "no pack grants coins";
    EXPECT_EQ(dynamic_cast<HeadlessAppServices&>(game.app().Services()).StoreStandIn().Answers(), 0)
        << "nothing is bought by pressing";
}

INSTANTIATE_TEST_SUITE_P(Cases, PackButtons,
                         ::testing::Values(PackCase{120, "->ONE<-"}, PackCase{450, "->TWO<-"},
                                           PackCase{1050, "->THREE<-"}, PackCase{1800, "->FOUR<-"}, PackCase{999, ""}),
                         [](const ::testing::TestParamInfo<PackCase>& info) {
                             // Gives names such as PackButtons/Coins1050; gtest needs them unique,
                             // which the differing coin amounts ensure.
                             return "Coins" + std::to_string(info.param.coins);
                         });

// Stands for a behaviour that answers forwarded results; the game has none.
class Receiver : public Cloneable<Receiver, Behaviour>, public game::PurchaseReceiver {
public:
    // Joins both arguments with a space so one comparison checks the entry point and the text
    // together: "purchaseSuccessed" and "coins_1050" are kept as "purchaseSuccessed coins_1050".
    bool OnPurchaseMessage(std::string_view entryPoint, const std::string& text) override {
        received.push_back(std::string(entryPoint) + " " + text);
        return true;
    }
    std::vector<std::string> received;
};

TEST(StoreCard, TheShopsPackOpensItAndItsAnswerIsPassedOnOnce) {
    ServicesGame game;
    Scene& scene = game.app().scene();
    GameObject* global = scene.Find("Global");
    ASSERT_TRUE(global) << "the store's receiver object is kept across the load";
    // Added before any button is pressed, so it is already on Global when the store's answer is
    // forwarded.
    Receiver& receiver = global->AddComponent<Receiver>();
    for (const char* button : {"PlayButton", "CoinsShopButton"}) {
        game.app().QueuePress(button);
        // The presses are queued and need frames to be taken; each panel must be up before the
        // button on it can be pressed.
        game.Frames(3);
    }
    ASSERT_TRUE(game.Shown("CoinsShop"));
    game.app().QueuePress("1050Button");
    game.Frames(2);
    EXPECT_EQ(game.Logged("->THREE<-"), 1u);
    EXPECT_EQ(game.Logged("1050Button"), 1u) << "the shop's own line";
    ASSERT_TRUE(game.Shown("StoreCard")) << "the test store card says no money moves";
    EXPECT_EQ(scene.Find("StorePackLabel")->GetComponent<Text>()->text, "1050 COINS");
    game.app().QueuePress(game::StandInStoreCard::kBuyButton);
    game.Frames(3);
    EXPECT_FALSE(game.Shown("StoreCard"));
    // Comparing the whole list catches a second delivery as well as a wrong entry point or a
    // changed text.
    EXPECT_EQ(receiver.received, (std::vector<std::string>{"purchaseSuccessed coins_1050"}));
    EXPECT_EQ(game.Logged("purchaseSuccessed: coins_1050"), 1u);
}

// A script answers the store instead of the card's buttons: the card goes as it does for them, and
// only an answer given after it opened counts.
TEST(StoreCard, AnAnswerGivenBesideTheCardClosesIt) {
    ServicesGame game;
    auto& store = dynamic_cast<HeadlessAppServices&>(game.app().Services()).StoreStandIn();
    // Counts as the first of the two answers checked at the end, and leaves a result behind that
    // the card must not mistake for its own.
    store.Answer(PurchaseResult::Cancelled, "coins_120");  // before any card
    for (const char* button : {"PlayButton", "CoinsShopButton", "450Button"}) {
        game.app().QueuePress(button);
        game.Frames(3);
    }
    ASSERT_TRUE(game.Shown("StoreCard")) << "an earlier answer does not close a card opened after it";
    store.Answer(PurchaseResult::Succeeded, "coins_450");
    game.Frames(2);
    EXPECT_FALSE(game.Shown("StoreCard"));
    EXPECT_EQ(game.Logged("purchaseSuccessed: coins_450"), 1u);
    // Two is the early coins_120 and the coins_450 just given. A card that answered for itself on
    // closing would make it three.
    EXPECT_EQ(store.Answers(), 2) << "closing it answers nothing more";
}

// Global gets no Receiver here, so each result leaves two lines: the entry point's own and the one
// saying nobody took it. Both results are given before the frame, so one frame has to deliver
// both.
TEST(StoreBridge, ScriptedResultsReachTheEntryPointsAndAreReportedWithoutAReceiver) {
    ServicesGame game;
    auto& store = dynamic_cast<HeadlessAppServices&>(game.app().Services()).StoreStandIn();
    store.Answer(PurchaseResult::Succeeded, "coins_120");
    store.Answer(PurchaseResult::Cancelled, "coins_450");
    game.Frame();
    EXPECT_EQ(game.Logged("purchaseSuccessed: coins_120"), 1u);
    EXPECT_EQ(game.Logged("purchaseCancelled: Test store: the purchase of coins_450 was cancelled"), 1u);
    EXPECT_EQ(game.Logged("purchaseSuccessed has no receiver on Global"), 1u);
    EXPECT_EQ(game.Logged("purchaseCancelled has no receiver on Global"), 1u);
    // With no new answer given, a result that was still queued would be logged again here and
    // raise the count to 2.
    game.Frame();
    EXPECT_EQ(game.Logged("purchaseSuccessed: coins_120"), 1u) << "each result once";
}

// How g_global is set up and the one error line that must follow from it.
struct TargetCase {
    const char* name;
    bool self;  // else unset
    const char* line;
};

class BridgeTargets : public ::testing::TestWithParam<TargetCase> {};

// Uses a bare App with a single scene instead of the game's, so that g_global can be left unset or
// aimed at the bridge itself. The entry points are then called directly, without a store.
TEST_P(BridgeTargets, AMissingOrOwnTargetGetsOneErrorLine) {
    TempDir dir;
    App app(TestAppOptions(dir.path()));
    game::InAppInterface* bridge = nullptr;
    app.RegisterScene("Store", [&](App&, Scene& s) {
        GameObject& o = s.CreateObject("InAppHandler");
        o.AddComponent<Receiver>();  // never reached: the bridge does not forward to itself
        // Filled in while the scene is built, so the pointer is good only between the load and
        // Shutdown.
        bridge = &o.AddComponentWith<game::InAppInterface>([&](game::InAppInterface& b) {
            if (GetParam().self) b.g_global = o.Ref();
        });
    });
    app.LoadSceneNow("Store");
    app.FixedFrame(1, 60);
    bridge->purchaseSuccessed("coins_120");
    bridge->purchaseFailed("declined");
    bridge->purchaseCancelled("changed my mind");
    // Three results were sent, yet the line must be there once, not once per result.
    EXPECT_EQ(app.log.Count(GetParam().line), 1u);
    // In the Self case this Receiver sits on the very object g_global names, so forwarding to it
    // would have left three entries.
    EXPECT_TRUE(bridge->gameObject().GetComponent<Receiver>()->received.empty());
    EXPECT_EQ(app.log.Count("purchaseSuccessed: coins_120"), 1u) << "the entry point still logs";
    app.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeTargets,
    ::testing::Values(TargetCase{"Unset", false, "InAppInterface: g_global is not assigned!"},
                      TargetCase{"Self", true,
                                 "InAppInterface: g_global is its own object: results are not passed on"}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
