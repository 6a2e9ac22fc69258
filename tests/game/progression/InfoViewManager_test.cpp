// Announcements and the level-up display on the real table: the run pictures, the rise and the
// close, overlapping requests, the random bonus after a run, and the level-up panel with its
// growing glow.
#include "game/progression/InfoViewManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/Image.h"
#include "engine/platform/App.h"
#include "game/progression/LevelUpEffect.h"
#include "game/table/GameManager.h"
#include "game/table/SoundManager.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

using game::ViewText;

// Raises the level-up display from its first Update, as a coin won during a frame would.
class RaiseLevelUpOnce : public Cloneable<RaiseLevelUpOnce, Behaviour> {
public:
    void Update() override {
        // The component stays in the scene after its work, so without this guard the display would
        // be raised again on the next frame.
        if (done) return;
        done = true;
        FindObjectOfType<game::InfoViewManager>()->ViewLevelUp();
    }
    // Public so that the test can make sure the request was really made before it judges the
    // panel.
    bool done = false;
};

class RisingAnnouncements : public ::testing::Test {
protected:
    std::unique_ptr<TableFixture> t = std::make_unique<TableFixture>();
    game::InfoViewManager* info = nullptr;

    void SetUp() override {
        info = t->app().scene().FindObjectOfType<game::InfoViewManager>();
        ASSERT_NE(info, nullptr);
        t->ClearTable();
    }
    // The reference is dereferenced unchecked, so it must point to an object still in the scene.
    // Hidden ones are fine, as the announcements are hidden most of the time.
    GameObject& Object(const ObjectRef& ref) { return *t->app().scene().Get(ref); }
    std::string Picture(const ObjectRef& ref) { return Object(ref).GetComponent<Image>()->picture; }
    // A coin won: the counter rises first, as the coin's collection does, then the request.
    void PlainCoin() {
        // The request picks the picture from this counter, so raising it afterwards would show the
        // picture of one coin fewer: 2 gives the double, 3 the triple, 4 the party.
        t->gm().CollisionCount++;
        t->gm().SetViewText(ViewText::Coin);
    }
};

TEST_F(RisingAnnouncements, ThreeCoinsInARunShowTheirPicturesAndCloseTogether) {
    const ObjectRef coin = info->viewTargetObject.Coin;
    // Taken before the first request, while the object still rests at its starting place.
    const glm::vec3 home = Object(coin).transform().Position();
    PlainCoin();
    t->Frames(2);
    EXPECT_TRUE(Object(coin).ActiveSelf());
    EXPECT_EQ(Picture(coin), "banner_coin");
    t->RunFor(0.5);
    PlainCoin();
    EXPECT_EQ(Picture(coin), "banner_double");
    t->RunFor(0.5);
    PlainCoin();
    EXPECT_EQ(Picture(coin), "banner_triple");
    // About one second at 220 units a second gives some 220 units. A rise restarted by the second
    // coin would have covered only about 110.
    EXPECT_GT(Object(coin).transform().Position().y, home.y + 200.0f) << "rising since the first request";
    t->RunFor(2.1);  // three seconds after the first
    EXPECT_FALSE(Object(coin).ActiveSelf());
    // Compared exactly: the close puts the stored position back and does not let the object sink
    // to it.
    EXPECT_EQ(Object(coin).transform().Position(), home);
    EXPECT_EQ(t->gm().CollisionCount, 0);
}

TEST_F(RisingAnnouncements, RisesTwoHundredTwentyUnitsASecond) {
    const ObjectRef gift = info->viewTargetObject.Gift;
    const float home = Object(gift).transform().Position().y;
    t->gm().SetViewText(ViewText::Gift);
    t->Frames(1);  // made visible after one frame
    const float shown = Object(gift).transform().Position().y;
    t->RunFor(2.0);
    // Measured from the first visible frame: 2.0 s at 220 units a second is 440.
    EXPECT_NEAR(Object(gift).transform().Position().y - shown, 440.0f, 0.5f);
    // One frame at 60 a second moves 220 / 60, about 3.7 units, so the object may be at most one
    // step above its home when it appears.
    EXPECT_LT(shown - home, 4.0f);
}

TEST_F(RisingAnnouncements, ASingleCoinAfterAPartyKeepsThePartyPicture) {
    for (int i = 0; i < 4; ++i) PlainCoin();
    t->RunFor(3.2);
    // The close has reset the counter, so the next coin counts as the first of a new run.
    EXPECT_EQ(t->gm().CollisionCount, 0);
    PlainCoin();
    // A count of one sets no picture, so the object keeps the last one it had. A fresh table shows
    // banner_coin for the same reason.
    EXPECT_EQ(Picture(info->viewTargetObject.Coin), "banner_party");
}

TEST_F(RisingAnnouncements, ASecondRequestDoesNotRestartTheRise) {
    const ObjectRef wall = info->viewTargetObject.CoinsWall;
    const float home = Object(wall).transform().Position().y;
    t->gm().SetViewText(ViewText::CoinsWall);
    t->RunFor(1.0);
    const float risen = Object(wall).transform().Position().y;
    // Comes one second into the rise, so its own close falls due at about four seconds, one second
    // after the first.
    t->gm().SetViewText(ViewText::CoinsWall);
    t->Frames(2);
    EXPECT_GT(Object(wall).transform().Position().y, risen);
    t->RunFor(2.0);  // the first close
    EXPECT_FALSE(Object(wall).ActiveSelf());
    EXPECT_EQ(Object(wall).transform().Position().y, home);
    // About 3.9 s after the first request, just before the second close. The first close must have
    // ended the rise for good.
    t->RunFor(0.9);
    EXPECT_FALSE(Object(wall).ActiveSelf());
    t->RunFor(0.2);  // the second close hides it again at its own time
    EXPECT_FALSE(Object(wall).ActiveSelf());
}

TEST_F(RisingAnnouncements, APrizeShowsNothingAndLeavesTheCounter) {
    t->gm().CollisionCount = 2;
    t->gm().SetViewText(ViewText::Prize);
    t->Frames(2);
    EXPECT_FALSE(Object(info->viewTargetObject.Prize).ActiveSelf());
    // Longer than the three seconds of an announcement, so a close started by the prize would have
    // reset the counter by now.
    t->RunFor(3.2);
    EXPECT_EQ(t->gm().CollisionCount, 2);
}

TEST_F(RisingAnnouncements, EachKindRisesFromItsOwnHomeAndReturnsThere) {
    const game::ViewTargetObject& v = info->viewTargetObject;
    const std::pair<ViewText, ObjectRef> kinds[] = {
        {ViewText::Coin, v.Coin},          {ViewText::BonusCoin, v.BonusCoin},   {ViewText::CoinsWall, v.CoinsWall},
        {ViewText::CoinsShower, v.Shower}, {ViewText::GiantCoins, v.GiantCoins}, {ViewText::Gift, v.Gift},
        {ViewText::BonusXP, v.BonusXP}};
    std::vector<glm::vec3> homes;
    for (const auto& [kind, ref] : kinds) {
        const glm::vec3 home = Object(ref).transform().Position();
        // The homes must differ, or an object returned to the home of another kind would go
        // unnoticed below.
        for (const glm::vec3& other : homes) EXPECT_NE(home, other) << Object(ref).name << " shares a home";
        homes.push_back(home);
        // All seven are requested without a frame between them, so they rise and close side by
        // side and need separate state.
        t->gm().SetViewText(kind);
    }
    t->RunFor(1.0);
    for (size_t i = 0; i < homes.size(); ++i)
        EXPECT_GT(Object(kinds[i].second).transform().Position().y, homes[i].y + 200.0f);
    t->RunFor(2.2);
    for (size_t i = 0; i < homes.size(); ++i) {
        EXPECT_EQ(Object(kinds[i].second).transform().Position(), homes[i]) << Object(kinds[i].second).name;
        EXPECT_FALSE(Object(kinds[i].second).ActiveSelf());
    }
}

// The random bonus draw takes numbers from the game's random source: two tables from one seed
// tell apart a close that drew from one that did not.
float NextRandomAfterClose(int counter, ViewText kind) {
    TableFixture t;
    t.ClearTable();
    // Set directly, so the size of the run can be chosen apart from the kind of announcement.
    t.gm().CollisionCount = counter;
    t.gm().SetViewText(kind);
    t.RunFor(3.2);
    EXPECT_EQ(t.gm().CollisionCount, 0);
    // The next number of the sequence gives away whether the close took any before it, since both
    // tables start from the same seed.
    return t.app().random.Value();
}

TEST(AnnouncementClose, AfterARunOfTwoOrMoreARandomBonusIsDrawn) {
    // The baseline is a run of one, whose close draws nothing. An empty run must give the same
    // number, longer runs a different one.
    const float none = NextRandomAfterClose(1, ViewText::Coin);
    EXPECT_EQ(NextRandomAfterClose(0, ViewText::Coin), none);
    EXPECT_NE(NextRandomAfterClose(2, ViewText::Coin), none);
    // A bonus announcement closing during a run draws too.
    EXPECT_NE(NextRandomAfterClose(3, ViewText::CoinsShower), none);
}

// ---- Level-up -----------------------------------------------------------------------------

class LevelUp : public RisingAnnouncements {
protected:
    GameObject& Panel() { return Object(info->LevelUpViewPanel); }
    size_t GrowthLines() {
        size_t n = 0;
        // rfind with position 0 matches only at the start of the text, and the comparison adds 1
        // or 0.
        for (const LogEntry& e : t->app().log.Entries()) n += e.text.rfind("!!!!! effect position = (", 0) == 0;
        return n;
    }
};

TEST_F(LevelUp, StaysForTheFanfare) {
    const float length = game::SoundManager::instance->GetLevelUpSoundLenght();
    // The checks lie 0.1 s before and after the end of the sound, so it has to be clearly longer
    // than that.
    ASSERT_GT(length, 0.5f);
    info->ViewLevelUp();
    t->Frame();
    EXPECT_TRUE(Panel().ActiveSelf());
    t->RunFor(length - 0.1);
    EXPECT_TRUE(Panel().ActiveSelf());
    t->RunFor(0.2);
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(LevelUp, WithoutASoundPlayerClosesOnTheNextFrame) {
    GameObject* sound = t->app().scene().Find("SoundManager");
    ASSERT_NE(sound, nullptr);
    // The frame that follows lets the destruction take effect, which clears the instance pointer.
    t->app().scene().Destroy(*sound);
    t->Frame();
    ASSERT_EQ(game::SoundManager::instance, nullptr);
    // Raised during a frame's updates, as a won coin raises it: still up for that frame's pass.
    auto& raiser = t->app().scene().CreateObject("Raiser").AddComponent<RaiseLevelUpOnce>();
    t->Frame();
    ASSERT_TRUE(raiser.done);
    EXPECT_TRUE(Panel().ActiveSelf());
    t->Frame();
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(LevelUp, AMenuOpeningHidesIt) {
    info->ViewLevelUp();
    t->Frames(2);
    // Only two frames have passed, far less than the sound lasts, so it is the menu and not the
    // timed close that hides the panel.
    t->gm().gameMode = game::GameMode::ViewMenu;
    t->Frame();
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(LevelUp, TheGlowGrowsFromNothingEachTimeItShows) {
    GameObject* glow = t->app().scene().FindAll("LevelUpGlow", true).front();
    ASSERT_NE(glow->GetComponent<game::LevelUpEffect>(), nullptr);
    // Shown directly and not through ViewLevelUp, so no timed close hides it during the six
    // seconds of this test.
    Panel().SetActive(true);
    t->Frame();
    EXPECT_EQ(glow->transform().localScale.x, 0.0f);
    t->RunFor(1.0);
    EXPECT_NEAR(glow->transform().localScale.x, 0.2f, 0.01f);
    EXPECT_EQ(glow->transform().localScale.x, glow->transform().localScale.y);
    EXPECT_EQ(glow->transform().localScale.z, 1.0f);
    t->RunFor(4.5);  // full size after about five seconds, then it stops
    EXPECT_GE(glow->transform().localScale.x, 1.0f);
    // A step is 0.2 / 60, about 0.003, so the last one can pass full size only slightly.
    EXPECT_LT(glow->transform().localScale.x, 1.01f);
    const float full = glow->transform().localScale.x;
    const size_t lines = GrowthLines();
    // Growing by 0.2 a second takes 5 s to reach 1, which is 300 frames at 60 a second.
    EXPECT_NEAR(static_cast<double>(lines), 300.0, 2.0) << "one line a growing frame";
    t->RunFor(0.5);
    EXPECT_EQ(glow->transform().localScale.x, full);
    EXPECT_EQ(GrowthLines(), lines);
    Panel().SetActive(false);
    t->Frame();
    Panel().SetActive(true);
    t->Frames(2);
    // Two frames allow two steps at most, about 0.007, so the scale must have gone back to zero
    // when shown again.
    EXPECT_LT(glow->transform().localScale.x, 0.01f);
}

}  // namespace
}  // namespace bt::test
