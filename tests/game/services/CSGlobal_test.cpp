// Per-platform values: a family name plus the running platform's ending picks one field; the
// paid, ipad and amazon fields are never picked; a missing field or one holding none gives none.
#include "game/services/CSGlobal.h"

#include <gtest/gtest.h>

#include "game/services/GameSettings.h"
#include "tests/game/services/ServicesFixture.h"

namespace bt::test {
namespace {

using game::CSGlobal;
using game::PlatformValue;

// The platform is process-wide: every case puts it back.
class PlatformValues : public ::testing::Test {
protected:
    // Saves the platform and the value of each static field, then fills each field with its own
    // name, so the string a lookup returns tells which field it read. The assignments go to the
    // real process-wide fields, which is why TearDown has to undo them.
    void SetUp() override {
        saved_ = CSGlobal::platform;
        for (const auto& [name, field] : CSGlobal::StaticFields().fields) {
            // Must come before the overwrite below. Values are stored by position alone, without
            // their names, in the order of the table.
            savedValues_.push_back(*field);
            *field = std::string(name);  // each field holds its own name
        }
    }
    void TearDown() override {
        CSGlobal::platform = saved_;
        size_t i = 0;
        // Walks the table in the same order as SetUp, so the i-th saved value returns to the field
        // it came from. This also restores a field that a case has reset.
        for (const auto& [name, field] : CSGlobal::StaticFields().fields) *field = savedValues_[i++];
    }

private:
    RuntimePlatform saved_ = RuntimePlatform::LinuxPlayer;
    std::vector<PlatformValue> savedValues_;
};

// One lookup and its expected result: on Android the family "leaderboard_" must return
// "leaderboard_android", the name SetUp stored in that field.
struct PickCase {
    RuntimePlatform platform;
    const char* family;
    const char* field;  // null: none
};

TEST_F(PlatformValues, TheFamilyAndThePlatformPickOneField) {
    // The ending is added to the family as it stands. With "iphone", "leaderboard_ipad_" becomes
    // "leaderboard_ipad_iphone", which no field is called, so the result is none. A missing OS X
    // field likewise gives none rather than falling back to the iPhone one.
    const PickCase cases[] = {
        {RuntimePlatform::Android, "leaderboard_", "leaderboard_android"},
        {RuntimePlatform::OSXPlayer, "leaderboard_", "leaderboard_osx"},
        {RuntimePlatform::IPhonePlayer, "leaderboard_", "leaderboard_iphone"},
        {RuntimePlatform::LinuxPlayer, "leaderboard_", "leaderboard_iphone"},
        {RuntimePlatform::WindowsEditor, "leaderboard_", "leaderboard_iphone"},
        {RuntimePlatform::OSXEditor, "leaderboard_", "leaderboard_iphone"},  // only the player is "osx"
        {RuntimePlatform::Android, "tapjoy_appid_", "tapjoy_appid_android"},
        {RuntimePlatform::IPhonePlayer, "tapjoy_secret_", "tapjoy_secret_iphone"},
        {RuntimePlatform::OSXPlayer, "tapjoy_appid_", nullptr},  // no OS X field in that family
        {RuntimePlatform::IPhonePlayer, "leaderboard_ipad_", nullptr},
        {RuntimePlatform::Android, "nothing_", nullptr},
    };
    for (const PickCase& c : cases) {
        CSGlobal::platform = c.platform;
        const PlatformValue v = CSGlobal::GetStaticValByPlatform<CSGlobal>(c.family);
        SCOPED_TRACE(std::string(RuntimePlatformName(c.platform)) + " " + c.family);
        // A null name has to branch off here, because building a std::string from a null pointer
        // is undefined.
        if (c.field)
            EXPECT_EQ(v, std::string(c.field));
        else
            EXPECT_EQ(v, std::nullopt);
    }
}

// The field is still in the table but holds no value, unlike the cases above where no field
// matches. Both must look the same to the caller.
TEST_F(PlatformValues, AFieldHoldingNoneGivesNone) {
    CSGlobal::platform = RuntimePlatform::Android;
    CSGlobal::leaderboard_android.reset();
    EXPECT_EQ(CSGlobal::GetStaticValByPlatform<CSGlobal>("leaderboard_"), std::nullopt);
}

TEST_F(PlatformValues, IdentityAnswers) {
    // The answers are read by index below, so their order must stay that of the calls. The Linux
    // row shows that picking iPhone fields does not make IsIOS true.
    const std::pair<RuntimePlatform, std::array<bool, 4>> cases[] = {
        // IsIOS, IsAndroid, IsOSX, IsVersion2Tapjoy
        {RuntimePlatform::IPhonePlayer, {true, false, false, true}},
        {RuntimePlatform::Android, {false, true, false, true}},
        {RuntimePlatform::OSXPlayer, {false, false, true, false}},
        {RuntimePlatform::LinuxPlayer, {false, false, false, false}},
    };
    for (const auto& [platform, answers] : cases) {
        CSGlobal::platform = platform;
        SCOPED_TRACE(RuntimePlatformName(platform));
        EXPECT_EQ(CSGlobal::IsIOS(), answers[0]);
        EXPECT_EQ(CSGlobal::IsAndroid(), answers[1]);
        EXPECT_EQ(CSGlobal::IsOSX(), answers[2]);
        EXPECT_EQ(CSGlobal::IsVersion2Tapjoy(), answers[3]);
        // These answers do not vary over the four platforms, so they need no column in the table.
        EXPECT_FALSE(CSGlobal::IsIphone() || CSGlobal::IsIphone5() || CSGlobal::IsIpad() || CSGlobal::IsAmazon() ||
                     CSGlobal::IsAmazonHD() || CSGlobal::IsAmazonOS() || CSGlobal::IsPaidVersion());
        EXPECT_TRUE(CSGlobal::IsFreeVersion());
    }
}

// An object's own fields, through its type's table.
struct Leaderboards {
    PlatformValue board_iphone{"ios board"};
    PlatformValue board_android{"android board"};
    PlatformValue board_osx;  // none
    static game::FieldTable<Leaderboards> Fields() {
        // Pointers to members name a field without an object, so one static table serves every
        // Leaderboards. Being static, the array also outlives the call.
        static const std::pair<std::string_view, PlatformValue Leaderboards::*> table[] = {
            {"board_iphone", &Leaderboards::board_iphone},
            {"board_android", &Leaderboards::board_android},
            {"board_osx", &Leaderboards::board_osx},
        };
        return {table};
    }
};

TEST_F(PlatformValues, AnObjectsFieldsThroughItsTable) {
    Leaderboards o;
    CSGlobal::platform = RuntimePlatform::Android;
    EXPECT_EQ(CSGlobal::GetValByPlatform(o, "board_"), "android board");
    CSGlobal::platform = RuntimePlatform::LinuxPlayer;
    EXPECT_EQ(CSGlobal::GetValByPlatform(o, "board_"), "ios board");
    CSGlobal::platform = RuntimePlatform::OSXPlayer;
    // Two ways to get none: "board_osx" is in the table but empty, while "nothing_osx" is not
    // there at all.
    EXPECT_EQ(CSGlobal::GetValByPlatform(o, "board_"), std::nullopt);
    EXPECT_EQ(CSGlobal::GetValByPlatform(o, "nothing_"), std::nullopt);
}

// Uses no fixture, so the fields are not filled with their own names and can be compared with the
// setting of the same name.
TEST(PlatformValuesInTheGame, TheDesktopPicksTheIphoneFieldsFromTheSettings) {
    ServicesGame game;
    EXPECT_EQ(CSGlobal::platform, RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(CSGlobal::PlatformEnding(), "iphone");
    EXPECT_EQ(CSGlobal::GetStaticValByPlatform<CSGlobal>("leaderboard_"),
              game::Setting(game.app(), "leaderboard_iphone"));
}

}  // namespace
}  // namespace bt::test
