// The table saved and brought back on the real scene: every coin kind and prize piece, the purse,
// score, level, collection and switches; the conversion of an earlier preferences file; the
// cold-start credit; damaged and empty stored forms, and the backups beside the files.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/gui/Text.h"
#include "engine/render/Renderer.h"
#include "game/persistence/MyPlayerPrefs.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SharedPreferences.h"
#include "game/persistence/UserData.h"
#include "game/progression/PrizeManager.h"
#include "game/table/CoinManager.h"
#include "support/TestSupport.h"
#include "tests/game/persistence/PersistTable.h"

namespace bt::game {
namespace {

using test::PersistTable;

// Built from BT_SOURCE_DIR, so the fixtures are found whatever folder the tests are started in.
std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(BT_SOURCE_DIR) / "tests/game/persistence/fixtures" / name;
}

// Plain values copied out of a live coin. They outlast the scene they came from, which lets a test
// compare them after that table is gone and a second one has been built from the files.
struct CoinView {
    CoinType kind;
    int set, piece;
    glm::vec3 pos;
    glm::quat rot;
};

// Keeps the manager's order, because callers compare by index: a restore that brought the right
// coins back in another order would fail.
std::vector<CoinView> Coins(GameManager& gm) {
    std::vector<CoinView> out;
    for (CoinBase* c : gm.Coins())
        out.push_back({c->cointType, static_cast<int>(c->prizeType), static_cast<int>(c->prizeSubType),
                       c->transform().Position(), c->transform().Rotation()});
    return out;
}

// The size check comes first because the loop indexes both lists by the wanted size. A failed
// ASSERT leaves this helper but not the calling test, which goes on with its other checks.
void ExpectSameCoins(const std::vector<CoinView>& got, const std::vector<CoinView>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("coin " + std::to_string(i));
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].set, want[i].set);
        EXPECT_EQ(got[i].piece, want[i].piece);
        EXPECT_LT(glm::length(got[i].pos - want[i].pos), 1e-4f);
        // The components are picked by name, so the comparison does not depend on the order in
        // which the quaternion stores them.
        glm::vec4 a{got[i].rot.x, got[i].rot.y, got[i].rot.z, got[i].rot.w};
        glm::vec4 b{want[i].rot.x, want[i].rot.y, want[i].rot.z, want[i].rot.w};
        // For q = (0, 0, 0, 1) against -q = (0, 0, 0, -1) the difference has length 2 and the sum
        // length 0, so the smaller of the two accepts the pair as equal.
        EXPECT_LT(std::min(glm::length(a - b), glm::length(a + b)), 1e-5f);  // q and -q are one rotation
    }
}

// Flattens the collection set by set: a piece sits at set * kPrizePieces + piece, so with four
// pieces a set, set 4 piece 1 is at index 17. The counts are copied, so a list taken earlier does
// not follow later changes to the shared collection.
std::vector<int> PrizeCounts() {
    std::vector<int> out;
    for (const auto& set : PrizeManager::GetPrizeCollection().SubTypeList)
        for (int k = 0; k < kPrizePieces; ++k) out.push_back(*set.Count(k));
    return out;
}

// The label texts are what a save takes the level, purse and score from, so writing them here is
// enough to put the table in a known state.
void SetLabels(PersistTable& t, const char* level, const char* purse, const char* score) {
    t.score().Level->text = level;
    t.score().CoinsCount->text = purse;
    t.score().Score->text = score;
}

// The first scene builds and saves a table with known contents, and a second scene on the same
// folder has to bring it back. What is expected is taken from the live scene at the save, not from
// the file, so an error in writing and one in reading both show.
TEST(Snapshot, EveryKindAndPrizePieceComesBackAsSaved) {
    test::TempDir dir;
    std::vector<CoinView> saved;
    std::vector<int> prizes;
    {
        PersistTable a(dir.path());
        const size_t fresh = a.gm().Coins().size();
        ASSERT_GT(fresh, 0u) << "a first start lays out the fresh table";
        CoinManager* cm = a.gm().Coinmaker();
        // Runs over kinds 1 to 9, the nine coins counted in the size check below. Kind, set,
        // piece, place and turn all vary with the loop, so values mixed up between two coins are
        // noticed: kind 1 lies at x = -4.7 and kind 9 at x = 5.7.
        for (int kind = 1; kind < kCoinTypeCount - 1; ++kind) {
            glm::vec3 pos{-6.0f + 1.3f * static_cast<float>(kind), 3.0f, 2.0f};
            CoinBase* coin =
                cm->CreateCoin(kind, kind % 10, kind % 4, pos, glm::angleAxis(0.3f * kind, glm::vec3(1, 0, 0)));
            // Stops before a null coin reaches AddCon, and names the kind that could not be made.
            ASSERT_TRUE(coin) << kind;
            a.gm().AddCon(coin);
        }
        // There is no AddCon here, unlike for the kinds above: creating a prize piece is enough
        // for it to appear among the manager's coins, as the 40 in the size check show.
        for (int set = 0; set < kPrizeSets; ++set)
            for (int piece = 0; piece < kPrizePieces; ++piece)
                cm->CreateCoin(static_cast<int>(CoinType::CoinPrize), set, piece,
                               {-5.0f + static_cast<float>(set), 5.0f + static_cast<float>(piece), -3.0f},
                               glm::angleAxis(0.1f * piece, glm::normalize(glm::vec3(0, 1, 1))));
        auto& collection = PrizeManager::GetPrizeCollection();
        // Gives neighbouring pieces and neighbouring sets different counts, zeros included, so
        // that swapped or shifted entries cannot pass. Set 2 piece 1, for example, gets (6 + 1) %
        // 5 = 2.
        for (int j = 0; j < kPrizeSets; ++j)
            for (int k = 0; k < kPrizePieces; ++k) *collection.SubTypeList[j].Count(k) = (3 * j + k) % 5;
        SetLabels(a, "4", "17", "321/412");
        a.gm().Mute = false;
        ASSERT_TRUE(a.rw().SaveToUserData());
        // Taken straight after the save with no frame between, so the live positions are still the
        // ones that were written.
        saved = Coins(a.gm());
        prizes = PrizeCounts();
        // The fresh table, one coin for each of the nine kinds, and ten sets of four prize pieces.
        ASSERT_EQ(saved.size(), fresh + 9u + 40u);

        // A separate SaveManager with its own log and clock reads the folder, so the check sees
        // what is on disk and not what the running scene remembers.
        Log log;
        Clock clock;
        auto file = SaveManager(dir.path(), log, clock).LoadData();
        ASSERT_TRUE(file);
        for (size_t i = 0; i < file->Coins.size(); ++i) EXPECT_EQ(file->Coins[i].CoinName, "Coin " + std::to_string(i));
    }
    PrizeManager::SetPrizeCollection(nullptr);  // the collection outlives scenes; make the restore earn it

    PersistTable b(dir.path());
    ExpectSameCoins(Coins(b.gm()), saved);
    EXPECT_EQ(PrizeCounts(), prizes);
    EXPECT_EQ(b.score().Level->text, "4");
    EXPECT_EQ(b.score().CoinsCount->text, "17") << "saved and restored at the same device time: no credit";
    EXPECT_EQ(b.score().Score->text, "321/412");
    EXPECT_FALSE(b.gm().Mute);
    for (CoinBase* c : b.gm().Coins()) {
        if (c->cointType == CoinType::CoinPrize) continue;  // the prize manager's own coins
        // CoinView does not carry these flags, so they are checked on the restored coins
        // themselves: both have to be set once the table is back.
        EXPECT_TRUE(c->soundIsPlay);
        EXPECT_TRUE(c->collisionProcessed);
        for (const char* child : {"BonusParticle", "PrizeParticle"}) {
            // A coin may lack this child, or the child may have no particle system; such a coin
            // passes, and only a system that exists has to be silent.
            GameObject* p = c->gameObject().FindChild(child);
            auto* ps = p ? p->GetComponent<ParticleSystem>() : nullptr;
            if (ps) {
                EXPECT_FALSE(ps->emitting) << child;
            }
        }
    }
}

TEST(Snapshot, GoingToTheBackgroundSavesTheTableAsItIs) {
    test::TempDir dir;
    PersistTable t(dir.path());
    // 90 frames are 1.5 s of play, enough for the positions to differ from the fresh layout, so a
    // file holding the start layout would not match.
    for (int i = 0; i < 90; ++i) t.Frame();  // coins settle and move under the plate
    t.app().Pause();
    Log log;
    Clock clock;
    auto file = SaveManager(dir.path(), log, clock).LoadData();
    ASSERT_TRUE(file);
    // No frame runs between the pause and this line, so the live coins are still where the save
    // found them and can be compared index by index.
    std::vector<CoinBase*> live = t.gm().Coins();
    ASSERT_EQ(file->Coins.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        glm::vec3 p = live[i]->transform().Position();
        EXPECT_EQ(file->Coins[i].CoinType, static_cast<int>(live[i]->cointType));
        // Compared for exact equality, not within a tolerance: a float written as text has to read
        // back as the same value.
        EXPECT_EQ(file->Coins[i].PositionX, p.x);
        EXPECT_EQ(file->Coins[i].PositionY, p.y);
        EXPECT_EQ(file->Coins[i].PositionZ, p.z);
        EXPECT_EQ(file->Coins[i].RotationW, live[i]->transform().Rotation().w);
    }
    EXPECT_EQ(file->CoinsCount, t.score().CoinsCount->text);
    // The moment of the save is kept as the device's time in ISO text; the next start reckons the
    // time away from it.
    EXPECT_EQ(file->LastExitTime, t.app().clock.DeviceNow().ToIso());
    EXPECT_FLOAT_EQ(file->PauseTime, t.gm().GetPauseTime());
    t.app().Resume();
}

// Frames of the fixture's 60 a second for `seconds` of play.
void Play(PersistTable& t, double seconds) {
    // The cast drops a part of a frame, so a product that falls just short of a whole number loses
    // one. Callers that must get past a deadline therefore add 0.1 s, which is six frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) t.Frame();
}

// Proves that the autosave reacts to changes by itself: nothing here pauses the app or calls a
// save. First the labels change, then the prize collection alone.
TEST(Snapshot, WhatThePlayerHoldsIsSavedWithinSecondsWithoutAPause) {
    constexpr double kWait = ReadWriteDataManager::kAutosaveSeconds;
    test::TempDir dir;
    PersistTable t(dir.path());
    Log log;
    Clock clock;
    t.Frame();
    SetLabels(t, "3", "57", "40/300");
    Play(t, kWait / 2);
    // A first start writes no file, so its absence halfway through the wait shows that no save has
    // happened yet.
    EXPECT_FALSE(std::filesystem::exists(dir / "PlayerData.txt")) << "not at every change";
    Play(t, kWait / 2 + 0.1);
    auto file = SaveManager(dir.path(), log, clock).LoadData();
    ASSERT_TRUE(file) << "a kill now would have lost the purse";
    // Compared with the label and not with "57", since coins that fall during play can add to the
    // purse.
    EXPECT_EQ(file->CoinsCount, t.score().CoinsCount->text);
    EXPECT_EQ(file->Level, "3");

    // SubType3List is the count of piece 2, as pieces are numbered from 0. It is changed directly
    // and without the purse, so the autosave has to notice the collection itself.
    PrizeManager::GetPrizeCollection().SubTypeList[6].SubType3List += 2;
    Play(t, kWait + 0.1);
    file = SaveManager(dir.path(), log, clock).LoadData();
    // Both the file's data and its collection are tested before the lines below dereference them.
    ASSERT_TRUE(file && file->PrizeCollection);
    // Set 6 piece 2 is at index 26 of the flat list. The collection is shared between scenes and
    // may not start at 0, so the file is compared with the live count, and below with the least it
    // can be after adding 2.
    EXPECT_EQ(file->PrizeCollection->CountOf(6, 2), PrizeCounts()[6 * kPrizePieces + 2]);
    EXPECT_GE(file->PrizeCollection->CountOf(6, 2), 2);
}

// A random bonus turns a plain coin into a bonus coin without touching the purse: on a quiet table
// nothing else would have it saved, and a kill within the minute would take it away again.
// Takes every coin off the table, so that nothing the player holds changes while it runs.
void EmptyTable(PersistTable& t) {
    for (CoinBase* c : t.gm().Coins()) {
        t.gm().RemoveCoin(c);
        t.app().scene().Destroy(c->gameObject());
    }
}

TEST(Snapshot, ABonusCoinThatTurnsUpOnAQuietTableIsSavedWithinSeconds) {
    test::TempDir dir;
    PersistTable t(dir.path());
    t.Frame();
    EmptyTable(t);
    // Beyond the plate's reach and clear of the edges: nothing on the table moves any more.
    CoinBase* plain = t.gm().Coinmaker()->CreateCoin(static_cast<int>(CoinType::Normal), 0, 0, {0.0f, 0.1f, -8.0f},
                                                     glm::quat(-0.7f, 0.7f, 0.0f, 0.0f));
    ASSERT_TRUE(plain);
    t.gm().AddCon(plain);
    // Gives the coin a second to come to rest. The save after it sets a baseline: from here on the
    // change of kind is the one thing that differs from what is stored.
    Play(t, 1.0);
    ASSERT_TRUE(t.rw().SaveToUserData());
    const std::string purse = t.score().CoinsCount->text;

    // Swaps the coin for one of another kind, so the old pointer is not used after this call.
    t.gm().ReplaceCoinWithBonus(plain, static_cast<int>(CoinType::CoinWall));
    // Two full waits and six frames, so an autosave falls due wherever in its interval the
    // explicit save happened to land.
    Play(t, ReadWriteDataManager::kAutosaveSeconds * 2 + 0.1);
    // If the purse had moved, that alone would be a reason to save, and finding the new kind in
    // the file would prove nothing.
    ASSERT_EQ(t.score().CoinsCount->text, purse) << "the table stayed quiet";
    Log log;
    Clock clock;
    auto file = SaveManager(dir.path(), log, clock).LoadData();
    ASSERT_TRUE(file);
    // Exactly one coin: the bonus coin has taken the plain one's place and was not stored beside
    // it.
    ASSERT_EQ(file->Coins.size(), 1u);
    EXPECT_EQ(file->Coins[0].CoinType, static_cast<int>(CoinType::CoinWall));
}

TEST(Snapshot, TheNotificationSwitchTurnedOnAQuietTableIsStoredWithinSeconds) {
    test::TempDir dir;
    PersistTable t(dir.path());
    t.Frame();
    EmptyTable(t);  // no coin won meanwhile saves the table for another reason
    Play(t, 1.0);
    // Sets the baseline, so that a later write of the switch cannot be the tail of an earlier
    // change.
    ASSERT_TRUE(t.rw().SaveToUserData());
    // The switch is stored as the text "true" or "false". With an empty fallback a missing key
    // fails here instead of passing for a default.
    ASSERT_EQ(t.app().settings().GetString("notification", ""), "true");

    t.gm().setNotification(false);  // what the menu's switch does
    Play(t, ReadWriteDataManager::kAutosaveSeconds * 2 + 0.1);
    EXPECT_EQ(t.app().settings().GetString("notification", ""), "false");
}

// Holds the autosave to its slower pace after a failure, so that a folder that stays blocked does
// not bring a new attempt and a new error line every few seconds.
TEST(Snapshot, AFolderThatCannotBeWrittenIsTriedAgainOnlyAfterAMinute) {
    test::TempDir dir;
    PersistTable t(dir.path());
    std::filesystem::create_directory(dir / "PlayerData.txt");  // no file can be renamed over it
    // Counts over the whole log of the run, so the numbers below are totals: 1 after the first
    // half minute, 2 after the retry wait.
    auto failures = [&] {
        int n = 0;
        for (const auto& e : t.app().log.Entries())
            if (e.level == LogLevel::Error && e.text.find("The table was not saved") != std::string::npos) ++n;
        return n;
    };
    // The purse differs every second, so there is something new to save throughout. Retrying at
    // the normal autosave pace would log more than one failure in these 30 s.
    for (int second = 0; second < 30; ++second) {
        t.score().CoinsCount->text = std::to_string(100 + second);
        Play(t, 1.0);
    }
    EXPECT_EQ(failures(), 1);
    // The first failure came within the 30 s, so one retry wait later the second attempt is due
    // and a third is not.
    Play(t, ReadWriteDataManager::kAutosaveRetrySeconds);
    EXPECT_EQ(failures(), 2);
}

// What the second start finds beside the kept table. A null leaves the file as the first run wrote
// it, and a text replaces it.
struct LostSettingsCase {
    const char* name;
    const char* settingsFile;  // what settings.json holds at the second start; null: the first run's
    const char* backupFile;    // what settings.json.prev holds then; null: the first run's
    bool grantedAtStart;       // "OnceOnly" is "true" before anything is pressed
};

// Holds no state of its own: it gives TEST_P a type to which the cases listed further down are
// bound.
class LostSettings : public ::testing::TestWithParam<LostSettingsCase> {};

// A returning player who never pressed PLAY keeps the start purse to come; one whose settings
// went (with the table kept) must not have a purse above 200 brought down to it by the next PLAY.
TEST_P(LostSettings, CountTheStartPurseAsGrantedOnlyWhenATableWasKept) {
    const LostSettingsCase& c = GetParam();
    test::TempDir dir;
    {
        PersistTable a(dir.path());
        Play(a, 2.0);
        // Set after the frames, so no coin can add to the purse before the table closes. Closing
        // it saves, which is how the second start comes to see exactly 250.
        SetLabels(a, "4", "250", "10/400");
    }
    ASSERT_TRUE(std::filesystem::exists(dir / "settings.json"));
    // The files are replaced only after the first table has closed, since its closing writes could
    // otherwise overwrite them.
    if (c.settingsFile) test::WriteFile(dir / "settings.json", c.settingsFile);
    if (c.backupFile) test::WriteFile(dir / "settings.json.prev", c.backupFile);
    PersistTable b(dir.path());
    EXPECT_EQ(b.score().CoinsCount->text, "250");
    // Compares two booleans, so it fails both when the mark is missing and when it is set without
    // reason. The warning below has to agree with it in each case.
    EXPECT_EQ(b.app().settings().GetString("OnceOnly") == "true", c.grantedAtStart);
    EXPECT_EQ(b.LoggedLevel(LogLevel::Warning, "the start purse counts as granted"), c.grantedAtStart);
}

// "Emptied" parses but holds no mark. "Damaged" leaves neither the settings nor the backup
// readable. With a good backup the store is known to be ungranted, so the grant stays open.
// GoogleTest adds the names to the test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LostSettings,
    ::testing::Values(LostSettingsCase{"Kept", nullptr, nullptr, false},
                      LostSettingsCase{"Emptied", "{}", nullptr, true},
                      LostSettingsCase{"Damaged", "{\"CoinsDown\": 3,", "[", true},
                      // The mark reaches the backup with its write: one without
                      // it is from before any grant.
                      LostSettingsCase{"DamagedWithAGoodBackup", "{\"CoinsDown\": 3,", nullptr, false}),
    [](const ::testing::TestParamInfo<LostSettingsCase>& info) { return std::string(info.param.name); });

// With nothing stored, loading reports false, the defaults stand, and the missing file is no cause
// for a warning. Starting alone does not write a table either.
TEST(Snapshot, AFirstStartRestoresNothing) {
    test::TempDir dir;
    PersistTable t(dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir / "PlayerData.txt"));
    EXPECT_FALSE(t.rw().LoadFromUserData());
    EXPECT_TRUE(t.gm().Notification);
    EXPECT_EQ(t.score().CoinsCount->text, "30");
    EXPECT_FALSE(t.LoggedLevel(LogLevel::Warning, "PlayerData.txt"));
}

// One restart: the device's time at the second start, and the purse expected then from 10 coins
// saved at 10:00:00.
struct CreditCase {
    const char* restartAt;
    const char* purse;
};

TEST(Snapshot, TheColdStartCreditsTheTimeAway) {
    // The figures fit one coin for each full 300 s: 1000 s give 3 and 7200 s give 24, so 10
    // becomes 13 and 34. A year away stops at 40, and a clock set back takes nothing off.
    const CreditCase cases[] = {{"2026-12-23T10:16:40", "13"},
                                {"2026-12-23T12:00:00", "34"},
                                {"2026-12-23T09:50:00", "10"},  // the clock was set back
                                {"2027-12-23T10:00:00", "40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.restartAt);
        test::TempDir dir;
        {
            // The second argument is the device's time at the start. No frame runs in this scope,
            // so the save at its end carries the same moment.
            PersistTable a(dir.path(), "2026-12-23T10:00:00");
            SetLabels(a, "1", "10", "0/100");
        }
        PersistTable b(dir.path(), c.restartAt);
        EXPECT_EQ(b.score().CoinsCount->text, c.purse);
    }
}

// The backup is a save's own text: the credit for the time away counts from its moment, and the
// table it brings back is written as the file at once, so a kill then does not pay that time again.
TEST(Snapshot, ATableFromTheBackupIsCreditedFromItsOwnMomentOnce) {
    test::TempDir dir;
    {
        PersistTable a(dir.path(), "2026-12-23T10:00:00");
        SetLabels(a, "5", "10", "60/500");
    }
    // The text is read in full before the same path is written. Its first 100 characters are not a
    // complete JSON object, so the file is damaged, while the backup beside it stays whole.
    test::WriteFile(dir / "PlayerData.txt", test::ReadFile(dir / "PlayerData.txt").substr(0, 100));
    PersistTable b(dir.path(), "2026-12-23T10:16:40");
    // 1000 / 300 leaves three full coins on top of the 10 in the backup.
    EXPECT_EQ(b.score().CoinsCount->text, "13") << "1000 s since the backup's save";
    EXPECT_EQ(b.score().Level->text, "5");
    EXPECT_TRUE(b.LoggedLevel(LogLevel::Warning, "The table came from the previous save"));
    EXPECT_TRUE(std::filesystem::exists(dir / "PlayerData.txt.bad"));
    b.Frame();
    Log log;
    Clock clock;
    auto file = SaveManager(dir.path(), log, clock).LoadData();
    ASSERT_TRUE(file) << "written at the first frame";
    // The stored purse already includes the credit and goes with a new exit time, so the next
    // start counts from this one and not from 10:00:00 again.
    EXPECT_EQ(file->CoinsCount, "13");
    // ISO times of one layout sort as text in the order of time, so a string comparison is enough.
    // A missing time becomes "" and fails.
    EXPECT_GE(file->LastExitTime.value_or(""), "2026-12-23T10:16:40") << "saved at this start, not before";
    // The backup is brought level in the same step, so both files now hold the credited table.
    EXPECT_EQ(test::ReadFile(dir / "PlayerData.txt.prev"), test::ReadFile(dir / "PlayerData.txt"));
}

// Autosaves write the file alone within a minute of the backup's refresh; a grant from outside the
// table (SaveTableNow) takes the backup with it at once.
TEST(Snapshot, TheBackupFollowsTheAutosavesOnceAMinuteAndAGrantAtOnce) {
    constexpr double kWait = ReadWriteDataManager::kAutosaveSeconds + 0.1;
    test::TempDir dir;
    PersistTable t(dir.path());
    Log log;
    Clock clock;
    // Reads the purse out of one named file. A file without a purse, or one that cannot be parsed,
    // gives a word in place of a number, and std::stoi throws on it, which fails the test.
    auto purseIn = [&](const char* name) {
        auto d = ParseUserDataText(test::ReadFile(dir / name), log, nullptr);
        return d ? d->CoinsCount.value_or("none") : "unreadable";
    };
    auto read = [&](const char* name) { return test::ReadFile(dir / name); };
    // Coins won meanwhile add to the purse: what is compared is each file's own text.
    t.Frame();
    t.score().CoinsCount->text = "57";
    Play(t, kWait);
    EXPECT_GE(std::stoi(purseIn("PlayerData.txt")), 57);
    EXPECT_EQ(read("PlayerData.txt.prev"), read("PlayerData.txt")) << "the run's first save";
    // Kept as the reference: an autosave that touched the backup would change this text, since the
    // purse is about to jump to 500.
    const std::string first = read("PlayerData.txt.prev");
    t.score().CoinsCount->text = "500";
    Play(t, kWait);
    EXPECT_GE(std::stoi(purseIn("PlayerData.txt")), 500);
    EXPECT_EQ(read("PlayerData.txt.prev"), first) << "an autosave within the minute writes the file alone";
    t.score().CoinsCount->text = "1000";
    ASSERT_TRUE(SaveTableNow(t.app().scene()));
    // Exact this time, because no frame ran between setting the label and the save.
    EXPECT_EQ(purseIn("PlayerData.txt.prev"), "1000");
    // 62 s take the run past the backup's minute, and the changing purse gives the autosave
    // something to write throughout. Values from 2000 up cannot be confused with the 1000 just
    // granted.
    for (int second = 0; second < 62; ++second) {
        t.score().CoinsCount->text = std::to_string(2000 + second);
        Play(t, 1.0);
    }
    EXPECT_GE(std::stoi(purseIn("PlayerData.txt.prev")), 2000) << "refreshed within the minute after";
}

// The game's marks reach the settings' backup with the frame's write, not a minute later.
TEST(Snapshot, AMarkInTheStoredSettingsReachesTheirBackupAtOnce) {
    test::TempDir dir;
    PersistTable t(dir.path());
    // Long enough for settings.json.prev to exist, which the reads below depend on.
    Play(t, 5.0);
    // A key that is not in the backup comes back as a JSON null, which is unequal to any number,
    // so "not there yet" and "an older value" both count as not written.
    auto backupHolds = [&](const char* key) {
        t.app().settings().Flush();  // waits for the frame's write
        return nlohmann::json::parse(test::ReadFile(dir / "settings.json.prev")).value(key, nlohmann::json());
    };
    t.app().settings().SetInt("CoinsDown", 77);
    t.Frame();
    EXPECT_NE(backupHolds("CoinsDown"), 77) << "a counter waits for the backup's minute";
    t.app().settings().SetInt(std::string(SharedPreferences::allowedSpins), 6);
    t.Frame();
    // The key is spelled out here although the constant was used to store it. This pins the name
    // in the file: a changed constant would no longer find what players already have stored.
    EXPECT_EQ(backupHolds("allowedSpins"), 6);
    EXPECT_EQ(backupHolds("CoinsDown"), 77) << "the whole store goes with it";
}

// The table closes right after the switch is turned, with no save asked for and no frame run, and
// the next start still has to find it off.
TEST(Snapshot, TheNotificationSwitchIsKeptInTheStoredSettings) {
    test::TempDir dir;
    {
        PersistTable a(dir.path());
        EXPECT_TRUE(a.gm().Notification);
        a.gm().setNotification(false);
    }
    PersistTable b(dir.path());
    EXPECT_FALSE(b.gm().Notification);
    EXPECT_EQ(b.app().settings().GetString("notification"), "false");
}

// The earlier scheme's in-memory store holds the switch too, from the start on, and never writes it.
TEST(Snapshot, TheEarlierStoreHoldsTheNotificationSwitchInMemory) {
    test::TempDir dir;
    {
        PersistTable a(dir.path());
        EXPECT_TRUE(MyPlayerPrefs::HasKey("notification")) << "entered at a first start";
        EXPECT_TRUE(MyPlayerPrefs::GetBool("notification"));
        a.gm().setNotification(false);
        ASSERT_TRUE(a.rw().SaveToUserData());
        // The fallback is the opposite of what is expected, so a missing key would give true and
        // fail.
        EXPECT_FALSE(MyPlayerPrefs::GetBool("notification", true));
    }
    PersistTable b(dir.path());
    EXPECT_FALSE(MyPlayerPrefs::GetBool("notification", true)) << "taken from the stored settings at start";
    EXPECT_FALSE(std::filesystem::exists(dir / "PlayerPrefs.txt"));
}

// The first start takes the table from the old file, writes it as user data and deletes the old
// file. The second start must then find the same table without converting anything.
TEST(Snapshot, AnEarlierPreferencesFileIsConvertedOnce) {
    test::TempDir dir;
    std::filesystem::copy_file(Fixture("PlayerPrefs.txt"), dir / "PlayerPrefs.txt");
    {
        PersistTable a(dir.path());
        // This line is logged when the old file is read, so its absence at the second start shows
        // that the other path was taken.
        EXPECT_TRUE(a.Logged("+++++Loading global player prefs++++"));
        std::vector<CoinView> coins = Coins(a.gm());
        ASSERT_EQ(coins.size(), 2u);
        EXPECT_EQ(coins[0].kind, CoinType::Normal);
        EXPECT_EQ(coins[1].kind, CoinType::XP30);
        EXPECT_LT(glm::length(coins[0].pos - glm::vec3(-1.5f, 0.3f, 4.0f)), 1e-5f);
        // 0.7071068 is the cosine of 45 degrees, so the coin was stored with a quarter turn.
        EXPECT_NEAR(coins[0].rot.w, 0.7071068f, 1e-6f);
        EXPECT_EQ(a.score().Level->text, "3");
        EXPECT_EQ(a.score().CoinsCount->text, "25") << "no credit on this path";
        // Only the score before the slash is checked here; the number after it is left open.
        EXPECT_EQ(a.score().Score->text.substr(0, 4), "240/");
        EXPECT_TRUE(a.gm().Mute);
        EXPECT_FALSE(a.gm().Notification);
        std::vector<int> expected(40, 0);
        // Written as set * 4 + piece: index 17 is set 4 piece 1 with three pieces, and index 39,
        // the last, is set 9 piece 3 with four.
        expected[0] = 1, expected[3] = 2, expected[4 * 4 + 1] = 3, expected[9 * 4 + 3] = 4;
        EXPECT_EQ(PrizeCounts(), expected);
        // A line is expected for each of the 40 counts, the zeros included, so the log shows the
        // whole converted collection.
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(a.Logged("prize" + std::to_string(j) + "_" + std::to_string(k) + ": " +
                                     std::to_string(expected[static_cast<size_t>(j * 4 + k)])));
        EXPECT_FALSE(std::filesystem::exists(dir / "PlayerPrefs.txt"));
        EXPECT_TRUE(std::filesystem::exists(dir / "PlayerData.txt")) << "written before the old file went";
    }
    // The collection outlives the first scene. Without this the last check would find the old
    // counts still in memory, even if the user-data file had lost them.
    PrizeManager::SetPrizeCollection(nullptr);
    PersistTable b(dir.path());
    EXPECT_FALSE(b.Logged("+++++Loading global player prefs++++"));
    EXPECT_EQ(Coins(b.gm()).size(), 2u);
    EXPECT_EQ(b.score().Level->text, "3");
    EXPECT_FALSE(b.gm().Notification);
    EXPECT_EQ(PrizeCounts()[39], 4);
}

// The old file may go only after its table is safely written elsewhere. When that write fails the
// converted table is still played, and the file stays as the one stored copy of it.
TEST(Snapshot, TheEarlierFileStaysWhenItsTableCannotBeWritten) {
    test::TempDir dir;
    std::filesystem::copy_file(Fixture("PlayerPrefs.txt"), dir / "PlayerPrefs.txt");
    std::filesystem::create_directory(dir / "PlayerData.txt");  // no file can be renamed over it
    PersistTable a(dir.path());
    EXPECT_EQ(Coins(a.gm()).size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(dir / "PlayerPrefs.txt"));
    EXPECT_TRUE(a.LoggedLevel(LogLevel::Error, "PlayerPrefs.txt is kept"));
}

// A readable preferences file that holds no coins, with or without a user-data file beside it.
struct NoTableCase {
    const char* name;
    const char* prefs;
    bool userData;
};

TEST(Snapshot, APreferencesFileWithoutATableIsDroppedForTheOtherForms) {
    // The first case also has a level of 9, which must not be used: without a table the level is
    // expected to be 1.
    const NoTableCase cases[] = {
        {"no count, no user data", "notification : False : System.Boolean ; level : 9 : System.Int32\n", false},
        {"count 0, no user data", "coin_count : 0 : System.Int32 ; notification : False : System.Boolean\n", false},
        {"no count, user data", "notification : False : System.Boolean\n", true},
        {"count 0, user data", "coin_count : 0 : System.Int32 ; notification : False : System.Boolean\n", true},
        {"empty file, user data", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::WriteFile(dir / "PlayerPrefs.txt", c.prefs);
        if (c.userData) std::filesystem::copy_file(Fixture("PlayerData.txt"), dir / "PlayerData.txt");
        PersistTable t(dir.path());
        EXPECT_TRUE(t.Logged("Coin count is not saved."));
        EXPECT_FALSE(std::filesystem::exists(dir / "PlayerPrefs.txt"));
        EXPECT_TRUE(t.Logged("\"" + (dir / "PlayerPrefs.txt").string() + "\" holds no table and is deleted"));
        // The file was readable and had no table to lose, so it is deleted outright, unlike a
        // damaged one, which is kept aside.
        EXPECT_FALSE(std::filesystem::exists(dir / "PlayerPrefs.txt.bad"));
        std::vector<CoinView> coins = Coins(t.gm());
        if (c.userData) {
            ASSERT_EQ(coins.size(), 3u) << "the user-data file is used";
            EXPECT_EQ(coins[2].kind, CoinType::CoinPrize);
            EXPECT_EQ(t.score().Level->text, "4");
        } else {
            EXPECT_GT(coins.size(), 30u) << "the fresh table is laid out";
            EXPECT_EQ(t.score().Level->text, "1");
        }
        // The switch is taken over even from a file without a table. The four cases that name it
        // store False, and the empty file leaves it at its default of on.
        EXPECT_EQ(t.gm().Notification, std::string(c.prefs).find("notification") == std::string::npos);
    }
}

TEST(Snapshot, ADamagedUserDataFileIsKeptAsideAndTheTableStartsFresh) {
    test::TempDir dir;
    // Takes the first name for a damaged file, so the next one has to move on to the numbered
    // name.
    test::WriteFile(dir / "PlayerData.txt.bad", "an older damaged file");
    // Valid JSON up to where it breaks off, as after an interrupted write. Mute is readable by
    // eye, but the text as a whole does not parse.
    test::WriteFile(dir / "PlayerData.txt", "{\"Mute\":true,\"Coins\":[");
    {
        PersistTable t(dir.path());
        EXPECT_GT(t.gm().Coins().size(), 30u);
        EXPECT_EQ(test::ReadFile(dir / "PlayerData.txt.bad"), "an older damaged file") << "never replaced";
        EXPECT_EQ(test::ReadFile(dir / "PlayerData.txt.2.bad"), "{\"Mute\":true,\"Coins\":[");
        EXPECT_TRUE(t.LoggedLevel(LogLevel::Error, (dir / "PlayerData.txt").string()));
        EXPECT_TRUE(t.LoggedLevel(LogLevel::Error, "aside as \"" + (dir / "PlayerData.txt.2.bad").string()));
    }
    Log log;
    Clock clock;
    // Closing the fresh table wrote a new file under the normal name, and this reads it back.
    EXPECT_TRUE(SaveManager(dir.path(), log, clock).LoadData()) << "the next save writes a sound file";
}

// A count that is there but cannot be read, or a file that cannot be read, says nothing about
// whether the file holds a table: it is kept, not deleted, and the user-data file is read.
struct DamagedPrefsCase {
    const char* name;
    std::string prefs;  // "" for a folder where the file should be
    const char* problem;
};

TEST(Snapshot, AnUnreadablePreferencesFileIsKeptAsideForTheUserDataFile) {
    // The rest of each damaged file is readable and holds level 7. If the bad count were passed
    // over and the table used, the level label would show 7 and not 4 or 1.
    const std::string table =
        " ; level : 7 : System.Int32 ; available_coins : 1234 : System.Int32 ; "
        "prize0_0 : 5 : System.Int32\n";
    // Entries read as name : value : type with spaces around the colons. That is why
    // "coin_count:2:System.Int32" is too short an entry and not a count, while -4 has a proper
    // type and fails on its range.
    const DamagedPrefsCase cases[] = {
        {"count not a number", "coin_count : 2x : System.Int32" + table, R"("coin_count" "2x" cannot be read)"},
        {"count stored as text", "coin_count : 2 : System.String" + table,
         R"("coin_count" holds the System.String "2", not a System.Int32)"},
        {"count of an unknown type", "coin_count : 2 : System.Int64" + table, R"("coin_count" "2" cannot be read)"},
        {"count without a type", "coin_count : 2" + table, R"("coin_count" "2" cannot be read)"},
        {"count below 0", "coin_count : -4 : System.Int32" + table, R"("coin_count" -4 is below 0)"},
        {"count lost in an entry too short", "coin_count:2:System.Int32" + table, "entries too short to read"},
        {"a folder, not a file", "", "it is a folder"},
    };
    for (bool userData : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (userData ? ", user data" : ", no user data"));
            test::TempDir dir;
            const auto prefs = dir / "PlayerPrefs.txt";
            if (c.prefs.empty()) {
                std::filesystem::create_directory(prefs);
                // With something inside, the test can tell that the folder was moved as it was and
                // not replaced by an empty one.
                test::WriteFile(prefs / "inside", "x");
            } else {
                test::WriteFile(prefs, c.prefs);
            }
            if (userData) std::filesystem::copy_file(Fixture("PlayerData.txt"), dir / "PlayerData.txt");
            // Clears the counts left by the case before, since the collection is shared by all the
            // scenes in this loop.
            PrizeManager::SetPrizeCollection(nullptr);
            PersistTable t(dir.path());
            // That message belongs to a file known to hold no table, and such a file is deleted. A
            // count that cannot be read must not be taken for a missing one.
            EXPECT_FALSE(t.Logged("Coin count is not saved."));
            EXPECT_TRUE(t.LoggedLevel(LogLevel::Error, "\"" + prefs.string() + "\" is damaged (")) << "no error line";
            EXPECT_TRUE(t.LoggedLevel(LogLevel::Error, c.problem)) << "the error does not say: " << c.problem;
            EXPECT_TRUE(t.LoggedLevel(LogLevel::Error, "aside as \"" + (dir / "PlayerPrefs.txt.bad").string()));
            EXPECT_FALSE(std::filesystem::exists(prefs));
            if (c.prefs.empty())
                EXPECT_EQ(test::ReadFile(dir / "PlayerPrefs.txt.bad" / "inside"), "x");
            else
                EXPECT_EQ(test::ReadFile(dir / "PlayerPrefs.txt.bad"), c.prefs) << "kept as it was";
            if (userData) {
                EXPECT_EQ(Coins(t.gm()).size(), 3u) << "the user-data file is read instead";
                EXPECT_EQ(t.score().Level->text, "4");
            } else {
                EXPECT_GT(Coins(t.gm()).size(), 30u) << "the fresh table";
                EXPECT_EQ(t.score().Level->text, "1");
            }
        }
}

// The rules enter a missing kind or position as 0. A kind or position that is there but cannot be
// read loses its coin, as in the user-data file; other values that cannot be read are 0. Every
// warning names the file it is about.
TEST(Snapshot, PreferencesCoinsWithHolesAndWarningsAboutThatFile) {
    test::TempDir dir;
    test::WriteFile(
        dir / "PlayerPrefs.txt",
        "coin_count : 5 : System.Int32 ; level : 3 : System.Int32 ; available_coins : 2000000000 : "
        "System.Int32 ; score : 240 : System.Int32 ; "
        // coin 0: no kind, no y
        "coin0_posx : 1,5 : System.Single ; coin0_posz : 2 : System.Single ; coin0_rotw : 1 : System.Single ; "
        // coin 1: no position at all, kind 7
        "coin1_cointype : 7 : System.Int32 ; "
        // coin 2: a kind that cannot be read
        "coin2_cointype : seven : System.Int32 ; coin2_posx : 1 : System.Single ; "
        // coin 3: an unknown kind
        "coin3_cointype : 11 : System.Int32 ; "
        // coin 4: a rotation stored as text
        "coin4_cointype : 3 : System.Int32 ; coin4_posx : -1 : System.Single ; coin4_rotw : 1 : System.String ; "
        "prize1_2 : many : System.Int32 ; prize2_0 : 4 : System.Int32\n");
    PrizeManager::SetPrizeCollection(nullptr);
    {
        PersistTable t(dir.path());
        std::vector<CoinView> coins = Coins(t.gm());
        // Five coins are announced and two are lost, the one with the unreadable kind and the one
        // of kind 11. What remains is 0, 1 and 4, so index 2 below is the file's coin 4.
        ASSERT_EQ(coins.size(), 3u);
        EXPECT_EQ(coins[0].kind, CoinType::Normal);
        // "1,5" is read as 1.5, so a decimal comma is accepted, and the y that was left out
        // becomes 0.
        EXPECT_LT(glm::length(coins[0].pos - glm::vec3(1.5f, 0, 2)), 1e-6f);
        EXPECT_EQ(coins[1].kind, CoinType::XP30);
        EXPECT_LT(glm::length(coins[1].pos), 1e-6f);
        EXPECT_EQ(coins[2].kind, CoinType::CoinShower);
        // The stored w is text and counts as 0, and x, y and z are missing, so the four values are
        // all 0. The coin then gets the unturned rotation, whose w is 1.
        EXPECT_NEAR(coins[2].rot.w, 1.0f, 1e-6f) << "an all-zero rotation is no rotation";
        EXPECT_EQ(t.score().Level->text, "3");
        EXPECT_EQ(t.score().CoinsCount->text, "1000000000") << "clamped, not reset";
        std::vector<int> expected(40, 0);
        // Index 8 is set 2 piece 0. Set 1 piece 2, stored as "many", stays at 0 without affecting
        // the counts around it.
        expected[8] = 4;
        EXPECT_EQ(PrizeCounts(), expected);
        EXPECT_TRUE(MyPlayerPrefs::HasKey("coin0_cointype")) << "the missing kind is entered as 0";

        // The two coin warnings number differently. Coin 2 is dropped while the file is read, so
        // the coin of kind 11 has moved up to index 2 by the time kinds are checked, yet it still
        // carries its own name "Coin 3".
        for (const char* said :
             {R"(PlayerPrefs.txt: coin 2 is not restored: "coin2_cointype" "seven" cannot be read)",
              R"(PlayerPrefs.txt: coin 2 ("Coin 3") has an unknown kind 11; skipped)",
              R"(PlayerPrefs.txt: "coin4_rotw" holds the System.String "1", not a System.Single; 0 is used)",
              R"(PlayerPrefs.txt: "prize1_2" "many" cannot be read; 0 is used)",
              R"(PlayerPrefs.txt: "available_coins" "2000000000" is past the bound 1000000000)"})
            EXPECT_TRUE(t.LoggedLevel(LogLevel::Warning, said)) << said;
        // Both kinds of file lead to a restored table, so a warning about a value from the old
        // file could easily carry the other file's name.
        for (const auto& e : t.app().log.Entries())
            EXPECT_EQ(e.text.find("PlayerData.txt:"), std::string::npos) << "about the other file: " << e.text;

        // What could not be read is in no other file, so the file is kept aside rather than deleted.
        EXPECT_FALSE(std::filesystem::exists(dir / "PlayerPrefs.txt"));
        EXPECT_TRUE(std::filesystem::exists(dir / "PlayerPrefs.txt.bad"));
        EXPECT_TRUE(std::filesystem::exists(dir / "PlayerData.txt"));
    }
}

// The conversion's own save failed, so the old file stayed; a later save that succeeds retires it,
// and the next start reads the newer user-data file instead of converting the old table again.
TEST(Snapshot, TheEarlierFileGoesAtTheFirstSaveThatSucceeds) {
    test::TempDir dir;
    std::filesystem::copy_file(Fixture("PlayerPrefs.txt"), dir / "PlayerPrefs.txt");
    std::filesystem::create_directory(dir / "PlayerData.txt");  // no file can be renamed over it
    {
        PersistTable a(dir.path());
        EXPECT_EQ(a.score().CoinsCount->text, "25");
        ASSERT_TRUE(std::filesystem::exists(dir / "PlayerPrefs.txt"));
        // The pause tries to save and fails on the folder in the way, so the old file must survive
        // this attempt too.
        a.app().Pause();  // still blocked: the file stays
        a.app().Resume();
        EXPECT_TRUE(std::filesystem::exists(dir / "PlayerPrefs.txt"));

        // Unblocks the path: the folder is empty, so a plain remove is enough.
        std::filesystem::remove(dir / "PlayerData.txt");
        // Differs from the 25 of the old file, so the next save holds a newer table than the one
        // about to be retired.
        a.score().CoinsCount->text = "31";
        a.app().Pause();
        a.app().Resume();
        EXPECT_FALSE(std::filesystem::exists(dir / "PlayerPrefs.txt"));
        EXPECT_TRUE(
            a.Logged("\"" + (dir / "PlayerPrefs.txt").string() + "\" is converted into PlayerData.txt and deleted"));
        // Set after the old file is gone and stored when the table closes, so the second start can
        // show it read the last save.
        a.score().CoinsCount->text = "33";
    }
    PersistTable b(dir.path());
    EXPECT_FALSE(b.Logged("+++++Loading global player prefs++++"));
    EXPECT_EQ(b.score().CoinsCount->text, "33") << "the newer table, not the old file's 25";
}

TEST(Snapshot, AFileFromAnotherWriterRestores) {
    test::TempDir dir;
    std::filesystem::copy_file(Fixture("PlayerData_other_writer.txt"), dir / "PlayerData.txt");
    PrizeManager::SetPrizeCollection(nullptr);
    // The start time is fixed because the purse expected below depends on the time since the
    // file's own exit time.
    PersistTable t(dir.path(), "2026-12-23T10:00:00");
    std::vector<CoinView> coins = Coins(t.gm());
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(coins[0].kind, CoinType::CoinShower);
    EXPECT_EQ(coins[1].kind, CoinType::CoinPrize);
    EXPECT_EQ(coins[1].set, 4);
    EXPECT_EQ(coins[1].piece, 2);
    EXPECT_EQ(t.score().Level->text, "12");
    EXPECT_EQ(t.score().Score->text, "2000/2105");
    // Seven hours at one coin for 300 s would be 84, but the purse stops at 40. Starting from 8,
    // that shows the limit is on the purse and not on the credit.
    EXPECT_EQ(t.score().CoinsCount->text, "40") << "8 coins and more than seven hours away (US culture time)";
    std::vector<int> expected(40, 0);
    // Set 0 holds a different count for each of its four pieces, so pieces read in the wrong order
    // would show.
    expected[0] = 1, expected[1] = 2, expected[2] = 3, expected[3] = 4;
    EXPECT_EQ(PrizeCounts(), expected);
    EXPECT_TRUE(t.gm().Mute);
}

}  // namespace
}  // namespace bt::game
