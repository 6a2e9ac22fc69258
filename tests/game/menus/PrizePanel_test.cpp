// The prize panel on the real table: counts and complete-set markers from the collection, a
// tapped piece with its picture, its set's text and the sell button, and selling it.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/gui/Image.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/gui/Text.h"
#include "engine/gui/UiSystem.h"
#include "game/menus/ButtonActionsScript.h"
#include "game/menus/InitPrizePanelData.h"
#include "game/menus/PrizeCollectView.h"
#include "game/progression/PrizeManager.h"
#include "game/table/CoinBase.h"
#include "game/table/GameManager.h"
#include "game/table/SoundManager.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

// Fills the collection with known counts before opening the panel, then works the panel through
// its real buttons by name.
class PrizePanel : public ::testing::Test {
protected:
    void SetUp() override {
        // The collection is static and outlives the table, so it is emptied here before use and
        // again in TearDown. Otherwise one test's pieces would show up in the next.
        auto& list = game::PrizeManager::GetPrizeCollection();
        list = game::PrizeRootTypeList{};
        // Lists count from 0 while object names count from 1: the 2 held here in [2][0] appears in
        // the label "Count3_1".
        list.SubTypeList[2] = {2, 0, 1, 4};  // Prize3
        // The number of complete sets is the smallest of the four counts: 3 here, and 4 for the
        // list below.
        list.SubTypeList[4] = {4, 4, 4, 3};  // three complete sets
        list.SubTypeList[5] = {4, 4, 4, 4};
        t.SetPurse(10);
        // Must come last, because the panel takes its counts from the collection as it opens.
        Open();
    }
    void TearDown() override { game::PrizeManager::GetPrizeCollection() = game::PrizeRootTypeList{}; }

    // Calls the switcher's handler directly with an object named like the left panel's button,
    // then runs two frames so that the panel is ready to be read.
    void Open() {
        GameObject& sender = t.app().scene().CreateObject("PrizeButton");
        t.app().scene().FindObjectOfType<game::ButtonActionsScript>()->LeftUIPanelButtons(sender);
        t.Frames(2);
    }
    void Press(const std::string& name) {
        // The press is queued and takes effect in the frames that follow, so reading the panel
        // without running them would show its old state.
        t.app().QueuePress(name);
        t.Frames(2);
    }
    // The search takes in hidden objects too, which Shown needs in order to report false. If
    // nothing matches, the failure is recorded and null returned, so callers need a name that
    // exists.
    GameObject* Object(const std::string& name) {
        for (GameObject* o : t.app().scene().FindAll(name, true)) return o;
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }
    std::string Label(const std::string& name) { return Object(name)->GetComponent<Text>()->text; }
    bool Shown(const std::string& name) { return Object(name)->ActiveInHierarchy(); }
    // A set has six marker objects, one for each complete set it can show. Each visible one adds 1
    // to the sum.
    int Markers(int set) {
        int n = 0;
        for (int m = 1; m <= 6; ++m) n += Shown("Marker" + std::to_string(set) + "_" + std::to_string(m));
        return n;
    }
    game::InitPrizePanelData& Panel() { return *game::InitPrizePanelData::instance; }

    TableFixture t;
};

TEST_F(PrizePanel, ShowsEveryCountAndTheCompleteSets) {
    EXPECT_EQ(t.gm().gameMode, game::GameMode::ViewMenu);
    EXPECT_EQ(Label("Count3_1"), "x2");
    EXPECT_EQ(Label("Count3_2"), "x0");
    EXPECT_EQ(Label("Count3_4"), "x4");
    EXPECT_EQ(Label("Count10_4"), "x0");
    // Set 3 holds {2, 0, 1, 4}: the missing second piece means no complete set, however many of
    // the others there are.
    EXPECT_EQ(Markers(3), 0);
    EXPECT_EQ(Markers(5), 3);
    EXPECT_EQ(Markers(6), 4);
    // The first piece is selected on opening: held none, so there is nothing to sell.
    EXPECT_TRUE(Shown("Highlight1_1"));
    EXPECT_FALSE(Shown("SellButton"));
}

TEST_F(PrizePanel, ATappedPieceShowsItsPictureTextAndSellButton) {
    // The name reads as set, "G", piece, both counted from 1, so this is piece 1 of set 3.
    Press("3G1");
    EXPECT_FALSE(Shown("Highlight1_1"));
    EXPECT_TRUE(Shown("Highlight3_1"));
    EXPECT_TRUE(Shown("SellButton"));
    EXPECT_EQ(Panel().DrawText->picture, "prize_3_1");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The whole label is printed if it fails.
    EXPECT_EQ(Label("PrizeSetText").rfind("Weather", 0), 0u) << Label("PrizeSetText");
    EXPECT_TRUE(t.app().log.Contains("Prize--2--PrizeSub_1"));
    EXPECT_TRUE(t.app().log.Contains("== item [2][0] = 1"));
}

TEST_F(PrizePanel, SellingPaysTheSetsPriceUntilTheLastCopy) {
    Press("3G1");
    Press("SellButton");
    // The purse starts at 10, so two sales at 4 each give 14 and then 18, while the count goes
    // from 2 to 1 to 0.
    EXPECT_EQ(t.Purse(), 14) << "a piece of the third set sells for 4";
    EXPECT_EQ(Label("Count3_1"), "x1");
    EXPECT_TRUE(Shown("SellButton"));
    Press("SellButton");
    EXPECT_EQ(t.Purse(), 18);
    EXPECT_EQ(Label("Count3_1"), "x0");
    EXPECT_FALSE(Shown("SellButton")) << "nothing left to sell";
    EXPECT_EQ(Panel().DrawText->picture, "prize_3_1") << "the picture stays";
    // Checks the collection as well as the label, using indices from 0: set 3, piece 1 is (2, 0).
    EXPECT_EQ(game::PrizeManager::GetPrizeCollection().CountOf(2, 0), 0);
}

TEST_F(PrizePanel, BackReturnsToTheTableInPlay) {
    Press("BackButton");
    EXPECT_FALSE(Shown("PrizePanel"));
    EXPECT_FALSE(Shown("Prize_UIController")) << "the panel's parts follow it";
    EXPECT_FALSE(Shown("PrizeDownPanel"));
    EXPECT_EQ(t.gm().gameMode, game::GameMode::Playing);
}

TEST_F(PrizePanel, AnOutOfRangeSelectionKeepsThePanelWhole) {
    // The collection has ten sets of four pieces, so 12 and 7 lie past its end, and the call below
    // lies before its start. Neither may reach the lists or offer a sale.
    Panel().IdentSelectedPrize(12, 7, nullptr, "11G9");
    Panel().IdentSelectedPrize(-1, -1, nullptr, "");
    EXPECT_FALSE(Shown("SellButton"));
    // Pictures run set by set, four to a set: 9 full sets before the tenth make 36, and the fourth
    // piece adds 3, giving 39.
    EXPECT_EQ(game::InitPrizePanelData::PictureIndexForName("10G4"), 39);
    EXPECT_EQ(game::InitPrizePanelData::PictureIndexForName("1G1"), 0);
    EXPECT_EQ(game::InitPrizePanelData::PictureIndexForName("11G4"), -1) << "a name starting 11 names no piece";
}

// Where the board's wood lies in its picture (600 x 800): the brass frame rims the rest.
constexpr float kWoodLeft = 40.0f / 600.0f, kWoodRight = 560.0f / 600.0f;
// Kept as fractions so that they fit the board at whatever size it is drawn. They are measured
// from the picture's top edge, while the drawn rectangles count upwards from the bottom.
constexpr float kWoodTop = 38.0f / 800.0f, kWoodBottom = 758.0f / 800.0f;

TEST_F(PrizePanel, PiecesCountsHighlightsAndMarkersLieOnTheBoardsWood) {
    // Complete sets in the first and the last row, so both rows show markers in two lines.
    auto& list = game::PrizeManager::GetPrizeCollection();
    list.SubTypeList[0] = {4, 4, 4, 4};
    list.SubTypeList[9] = {4, 4, 4, 4};
    // The panel is already open, so it has to read the changed collection again. The frame after
    // that rebuilds the draw list that check examines.
    Panel().Init();
    t.Frames(1);
    // An ASSERT inside the lambda ends only that call, so a missing board in the first check does
    // not prevent the second.
    auto check = [&](const char* when) {
        const auto& items = t.app().gui().DrawList();
        auto board =
            std::find_if(items.begin(), items.end(), [](const UiDrawItem& i) { return i.picture == "panel_wood"; });
        ASSERT_NE(board, items.end());
        const UiRect b = board->rect;  // origin bottom left
        const float left = b.min.x + b.Width() * kWoodLeft, right = b.min.x + b.Width() * kWoodRight;
        // Subtracted from the upper edge because y grows upwards here. For a board 800 high, the
        // wood begins 38 below the top and ends 758 below it.
        const float top = b.max.y - b.Height() * kWoodTop, bottom = b.max.y - b.Height() * kWoodBottom;
        int checked = 0;
        for (const UiDrawItem& i : items) {
            // Items centred off the board belong to other parts of the screen and are not held to
            // its edges.
            if (!b.Contains(i.rect.Center())) continue;
            UiRect r = i.rect;
            std::string what = i.picture;
            if (i.kind == UiDrawKind::Text) {
                // Counts are the texts that begin with "x", such as "x4". Other writing on the
                // board is not measured.
                if (i.text.rfind('x', 0) != 0) continue;
                what = "count " + i.text;
            } else if (i.picture == "prize_select") {
                // The ring spans x 10-114 and y 2-122 of the 124-pixel picture.
                const glm::vec2 s = r.Size() / 124.0f;
                // Trims 10 pixels left and right and 2 at top and bottom, scaled to the drawn
                // size, so the picture's empty margin is not taken for the ring.
                r = {{r.min.x + 10 * s.x, r.min.y + 2 * s.y}, {r.max.x - 10 * s.x, r.max.y - 2 * s.y}};
            } else if (i.picture.rfind("prize_", 0) != 0 && i.picture != "mark_complete") {
                continue;
            }
            ++checked;
            EXPECT_GE(r.min.x, left) << what << " " << when;
            EXPECT_LE(r.max.x, right) << what << " " << when;
            EXPECT_LE(r.max.y, top) << what << " " << when;
            EXPECT_GE(r.min.y, bottom) << what << " " << when;
        }
        // Guards against a loop that measured nothing. The sum is 89, and it is a lower bound
        // because sets 5 and 6 still show the seven markers they have from SetUp.
        EXPECT_GE(checked, 40 + 40 + 1 + 8) << "pieces, counts, the highlight and the markers of two sets";
    };
    check("with the first piece selected");
    // Moves the ring to the opposite end of the board, so it is measured in the first and the last
    // row.
    Press("10G4");
    check("with the last piece selected");
}

// The one-time start purse, pressed on the start screen with different purses.
struct PurseCase {
    const char* label;
    int before;
    // The expected amount is 200 minus the purse before: 160 for 40, 0 for 200 and -50 for 250. A
    // fuller purse is brought down as well.
    int grant;
};

// Separate from the panel fixture because each test here builds its own table, opened on the start
// screen.
class StartPurse : public ::testing::TestWithParam<PurseCase> {};

TEST_P(StartPurse, TopsThePurseToExactly200Once) {
    const PurseCase& c = GetParam();
    TableFixture t(7, 60, TableFixture::Start::StartScreen);
    t.SetPurse(c.before);
    t.app().QueuePress("PlayButton");
    t.Frames(2);
    EXPECT_EQ(t.Purse(), 200);
    // The count must be exactly 1: the grant is logged even when it is 0 or negative, and never
    // twice.
    EXPECT_EQ(t.Logged(std::to_string(c.grant) + " Coins rewarded at Start."), 1);
    EXPECT_EQ(t.app().settings().GetString("OnceOnly"), "true");
    // 50 differs from 200, so a second grant would show at once in the purse.
    t.SetPurse(50);
    t.app().scene().FindObjectOfType<game::ButtonActionsScript>()->setStartupCoins();
    EXPECT_EQ(t.Purse(), 50) << "granted once only";
}

INSTANTIATE_TEST_SUITE_P(Purses, StartPurse,
                         ::testing::Values(PurseCase{"Forty", 40, 160}, PurseCase{"Exactly200", 200, 0},
                                           PurseCase{"MoreThan200", 250, -50}),
                         [](const ::testing::TestParamInfo<PurseCase>& i) { return std::string(i.param.label); });

// The welcome offer's GET COINS leaves the start screen for the shop, and the shop's Back leads to
// the play panels: that way into the game pays the start purse as PLAY does, or a later start's
// PLAY would bring whatever the player won meanwhile down to 200.
TEST(StartScreen, LeavingThroughTheOfferPaysTheStartPurseOnce) {
    TableFixture t(7, 60, TableFixture::Start::StartScreen);
    t.SetPurse(40);
    // Each press gets its own frames because the second button is on the panel that the first one
    // opens.
    for (const char* press : {"OfferButton", "GetCoinsButton"}) {
        t.app().QueuePress(press);
        t.Frames(2);
    }
    // Find returns null for a hidden object, so a result here means that the shop is showing.
    ASSERT_NE(t.app().scene().Find("CoinsShop"), nullptr);
    EXPECT_EQ(t.Purse(), 200);
    EXPECT_EQ(t.Logged("160 Coins rewarded at Start."), 1);
    EXPECT_EQ(t.app().settings().GetString("OnceOnly"), "true");
    t.app().QueuePress("BackButton");
    t.Frames(2);
    EXPECT_NE(t.app().scene().Find("LeftUIPanel"), nullptr) << "back in play";
    // Still 200 after Back: entering play by this route neither pays again nor takes anything
    // away.
    EXPECT_EQ(t.Purse(), 200);
}

TEST(StartScreen, ShowsAloneOverTheRunningTable) {
    TableFixture t(7, 60, TableFixture::Start::StartScreen);
    EXPECT_TRUE(t.app().scene().Find("StartUIPanel"));
    for (const char* hidden : {"CentralUIPanel", "LeftUIPanel", "RightUIPanel", "CoinsShop", "MenuPanel", "PrizePanel"})
        EXPECT_EQ(t.app().scene().Find(hidden), nullptr) << hidden;
    EXPECT_EQ(t.gm().gameMode, game::GameMode::Playing) << "the table runs on behind it";
    // The fixture's table starts with 30 coins, so this also shows that opening the start screen
    // changes nothing.
    EXPECT_EQ(t.Purse(), 30) << "the start purse comes with the button, not before";
}

// Display copies of won pieces: stripped of their coin, so no longer on the table's list.
int DisplayCopies(TableFixture& t) {
    // The scene also has panels whose names begin with "Prize" and that carry no coin, so the
    // height is tested as well to pick out the copies.
    int n = 0;
    for (GameObject* o : t.app().scene().Objects())
        if (o->name.rfind("Prize", 0) == 0 && !o->GetComponent<game::CoinBase>() && o->transform().Position().y > 11.0f)
            ++n;
    return n;
}

TEST(PrizeCollect, APrizeWonWhileACloseIsPendingReplacesTheOldCopy) {
    TableFixture t;
    t.ClearTable();  // the fresh table's own prize would be won behind the test's back
    auto& prizes = *game::PrizeManager::instance;
    // Goes through the steps of a win: create the prize, take it off the table's list, hand it to
    // the collection, then destroy the original. The new prize is the last coin on the list. The
    // pointer is not used after Destroy.
    auto win = [&](int set, int piece) {
        prizes.GenerateTypePrize(set, piece, {0, 20, 30}, glm::quat(1, 0, 0, 0));
        game::CoinBase* coin = t.gm().Coins().back();
        t.gm().RemoveCoin(coin);
        prizes.AddPrizeToList(coin);
        t.app().scene().Destroy(coin->gameObject());
        t.Frame();
    };
    // Held as a plain pointer, so the view can be checked while it is hidden, when a search by
    // name would miss it.
    GameObject* view = prizes.CollectView->gameObject().Ref().Get();
    win(3, 3);
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(DisplayCopies(t), 1);
    // A menu opens: the pop-up hides itself, its close still pending.
    t.gm().gameMode = game::GameMode::ViewMenu;
    // The view has to run a frame in the new mode to notice it and hide. Switching the mode back
    // at once would leave it showing.
    t.Frame();
    t.gm().gameMode = game::GameMode::Playing;
    EXPECT_FALSE(view->ActiveSelf());
    t.RunFor(0.5);
    win(5, 1);
    EXPECT_EQ(DisplayCopies(t), 1) << "the old copy went when the new one came";
    const double close = game::SoundManager::instance->GetPrizeSoundLenght();
    // With a shorter sound, the first close would already have happened during the half second
    // above, and none would be pending when the second piece is won.
    ASSERT_GT(close, 0.5);
    EXPECT_TRUE(t.app().scene().IsInvoking(*prizes.CollectView.Get(), "CloseView")) << close;
    // Counting from the first win, its close falls at "close" and the second piece's half a second
    // later. This run ends about 0.2 s after the first moment, and the next one about 0.3 s after
    // the second.
    t.RunFor(close - 0.3);
    EXPECT_TRUE(view->ActiveSelf()) << "the first piece's close no longer ends the second's showing";
    t.RunFor(0.6);
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_EQ(DisplayCopies(t), 0) << "no copy is ever left behind";
}

TEST(PrizeCollect, ThePopUpShowsOverTheRisingBanners) {
    TableFixture t;
    t.ClearTable();
    auto& prizes = *game::PrizeManager::instance;
    // The same steps as a win in the test above, but all within one frame, so the banners and the
    // pop-up are raised together.
    prizes.GenerateTypePrize(3, 3, {0, 20, 30}, glm::quat(1, 0, 0, 0));
    game::CoinBase* coin = t.gm().Coins().back();
    t.gm().RemoveCoin(coin);
    prizes.AddPrizeToList(coin);
    t.app().scene().Destroy(coin->gameObject());
    // Raises one banner of each of the seven kinds at once, so the pop-up is compared with them
    // all in one draw list.
    for (auto kind :
         {game::ViewText::Coin, game::ViewText::BonusCoin, game::ViewText::CoinsWall, game::ViewText::CoinsShower,
          game::ViewText::GiantCoins, game::ViewText::Gift, game::ViewText::BonusXP})
        t.gm().SetViewText(kind);
    t.Frames(2);

    // As the window draws them: the retained UI first, the screen elements over it.
    std::vector<UiDrawItem> items = t.app().ui().CollectDrawList();
    const auto& elements = t.app().gui().DrawList();
    // Appending one list to the other makes a position in the vector stand for drawing order: a
    // later item covers an earlier one.
    items.insert(items.end(), elements.begin(), elements.end());
    auto popUp =
        std::find_if(items.begin(), items.end(), [](const UiDrawItem& i) { return i.picture == "prize_set_3"; });
    ASSERT_NE(popUp, items.end());
    int drawn = 0;  // the seven kinds' banners ("banner_levelup" is the level-up panel's)
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->picture.rfind("banner_", 0) == 0 && it->picture != "banner_levelup") {
            ++drawn;
            // A smaller offset from the start means drawn earlier, so every banner has to lie
            // beneath the piece's picture.
            EXPECT_LT(it - items.begin(), popUp - items.begin()) << it->picture << " is drawn over the piece just won";
        }
    // Without this count, the loop would also pass if no banner had been drawn at all.
    EXPECT_EQ(drawn, 7);
}

}  // namespace
}  // namespace bt::test
