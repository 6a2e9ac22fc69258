// A process killed while it saves leaves a file that loads: either the previous save or the new
// one, never a torn mix. A child is killed at every step of the atomic write in turn (the old
// file must load before the rename, the new one after it), and then at random moments while it
// saves two tables in turn as fast as it can, 200 times. A spin bought on the real table, killed
// as either of its two files lands, never costs coins without the spin.
#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/StoredSettings.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SharedPreferences.h"
#include "game/progression/DailyRewardScript.h"
#include "support/TestSupport.h"
#include "tests/game/persistence/PersistTable.h"

namespace bt::game {
namespace {

UserData Table(int coins, const char* purse) {
    UserData d;
    d.Level = "7";
    d.CoinsCount = purse;
    d.Score = "700/733";
    d.LastExitTime = "2026-12-23T10:00:00";
    d.PrizeCollection = std::make_shared<PrizeRootTypeList>();
    for (int i = 0; i < coins; ++i) {
        CoinData c;
        c.CoinName = "Coin " + std::to_string(i);
        c.CoinType = i % kCoinTypeCount;
        c.PrizeType = i % kPrizeSets;
        c.PrizeSubType = i % kPrizePieces;
        c.PositionX = 0.37f * static_cast<float>(i);
        c.PositionY = 1.0f / static_cast<float>(i + 3);
        c.PositionZ = -0.11f * static_cast<float>(i);
        c.RotationW = 1;
        d.Coins.push_back(c);
    }
    return d;
}

// The record the folder holds now, checked to be one of the two saved and loaded without a word.
int LoadedVersion(const std::filesystem::path& dir, const UserData (&versions)[2], const std::string& when) {
    Log readLog;
    Clock clock;
    auto loaded = SaveManager(dir, readLog, clock).LoadData();
    EXPECT_TRUE(loaded) << when << ": " << (readLog.Entries().empty() ? "" : readLog.Entries()[0].text);
    if (!loaded) return -1;
    EXPECT_TRUE(readLog.Entries().empty()) << when;
    for (int v = 0; v < 2; ++v)
        if (SameRecord(*loaded, versions[v])) return v;
    ADD_FAILURE() << when << ": a record that was never saved:\n" << WriteUserDataText(*loaded);
    return -1;
}

// A folder holding the first of two tables, and a saver on it for the children to inherit.
class KillWhileSaving : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(saves.Write(versions[0])); }
    test::TempDir dir;
    const UserData versions[2] = {Table(30, "12"), Table(45, "31")};
    Log log;
    Clock clock;
    SaveManager saves{dir.path(), log, clock};
};

AtomicWriteStep g_killAt;
void KillSelfAt(AtomicWriteStep step, const std::filesystem::path&) {
    if (step == g_killAt) kill(getpid(), SIGKILL);
}

TEST_F(KillWhileSaving, AKillAtAnyStepOfTheWriteLeavesTheOldOrTheNewFile) {
    using S = AtomicWriteStep;
    struct Case {
        const char* name;
        S step;
        bool newer;  // the new file is in place once the rename is done
    };
    const Case cases[] = {{"temporary file created", S::Created, false}, {"data written", S::Written, false},
                          {"flushed to disk", S::Flushed, false},        {"closed", S::Closed, false},
                          {"renamed over the old", S::Renamed, true},    {"folder synced", S::FolderSynced, true}};
    int current = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int next = 1 - current;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            g_killAt = c.step;
            SetAtomicWriteHook(KillSelfAt);
            saves.Write(versions[next]);
            _exit(0);  // the hook never let the write finish: the parent sees a normal exit and fails
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver was not stopped there";
        const int loaded = LoadedVersion(dir.path(), versions, c.name);
        EXPECT_EQ(loaded, c.newer ? next : current);
        if (loaded >= 0) current = loaded;
    }
}

TEST_F(KillWhileSaving, TheFileLeftBehindAlwaysLoads) {
    // Kills spread over the first few writes of each child; where they land is up to the machine,
    // which is why the test above, not this one, shows that both outcomes happen.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) saves.Write(versions[0]);
    auto perWrite =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 10;
    std::mt19937 rng(2024);
    std::uniform_int_distribution<long> delayUs(0, std::max<long>(1000, 2 * perWrite.count()));
    for (int round = 0; round < 200; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i) saves.Write(versions[(i + 1) % 2]);  // first the other table
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended on its own in round " << round;
        ASSERT_GE(LoadedVersion(dir.path(), versions, "round " + std::to_string(round)), 0);
    }
}

std::string g_killWhenLands;
void KillSelfWhenLanded(AtomicWriteStep step, const std::filesystem::path& target) {
    if (step == AtomicWriteStep::Renamed && target.filename() == g_killWhenLands) kill(getpid(), SIGKILL);
}

// What the folder holds of the player's coins: the purse, and the spins that cost 20 each.
int CoinsWorth(const std::filesystem::path& dir) {
    Log log;
    Clock clock;
    auto table = SaveManager(dir, log, clock).LoadData();
    EXPECT_TRUE(table && table->CoinsCount);
    return std::stoi(table->CoinsCount.value_or("0")) +
           DailyRewardScript::kSpinPrice * StoredSettings(dir, log).GetInt(SharedPreferences::allowedSpins);
}

// The price goes to the table and the spin to the stored settings: a kill can fall between them.
TEST(KillWhileBuyingASpin, NeverCostsCoinsWithoutTheSpin) {
    for (const char* file : {"PlayerData.txt", "settings.json"}) {
        SCOPED_TRACE(std::string("killed as ") + file + " lands");
        test::TempDir dir;
        {
            test::PersistTable t(dir.path());
            t.score().CoinsCount->text = "50";
        }  // closing saves both
        const int before = CoinsWorth(dir.path());
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            test::PersistTable t(dir.path());
            t.app().settings().Flush();  // the start's own writes are done
            g_killWhenLands = file;
            SetAtomicWriteHook(KillSelfWhenLanded);
            t.app().scene().FindObjectOfType<DailyRewardScript>()->GetASpingBtns(1);
            t.Frame();  // the stored settings are written at the end of a frame
            t.app().settings().Flush();
            _exit(0);  // neither file was written: the parent sees a normal exit and fails
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the buyer was not stopped there";
        EXPECT_GE(CoinsWorth(dir.path()), before);
    }
}

}  // namespace
}  // namespace bt::game
