// A process killed while it saves leaves a file that loads: either the previous save or the new
// one, never a torn mix. A child saves two different tables in turn as fast as it can and is
// killed at a random moment, 200 times.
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
#include "game/persistence/SaveManager.h"
#include "support/TestSupport.h"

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

TEST(KillWhileSaving, TheFileLeftBehindAlwaysLoads) {
    test::TempDir dir;
    const UserData versions[2] = {Table(30, "12"), Table(45, "31")};
    Log log;
    Clock clock;
    SaveManager saves(dir.path(), log, clock);
    ASSERT_TRUE(saves.Write(versions[0]));

    // Kills spread over the first few writes of each child, however fast this disk is.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) saves.Write(versions[0]);
    auto perWrite =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 10;
    std::mt19937 rng(2024);
    std::uniform_int_distribution<long> delayUs(0, std::max<long>(1000, 2 * perWrite.count()));
    int newer = 0;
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

        Log readLog;
        SaveManager reader(dir.path(), readLog, clock);
        auto loaded = reader.LoadData();
        ASSERT_TRUE(loaded) << "round " << round << ": "
                            << (readLog.Entries().empty() ? "" : readLog.Entries()[0].text);
        bool first = SameRecord(*loaded, versions[0]), second = SameRecord(*loaded, versions[1]);
        ASSERT_TRUE(first || second) << "round " << round << ": a record that was never saved:\n"
                                     << WriteUserDataText(*loaded);
        newer += second;
        EXPECT_TRUE(readLog.Entries().empty());
    }
    // Both outcomes occur, so the kills did land while the saver was writing.
    EXPECT_GT(newer, 0);
    EXPECT_LT(newer, 200);
}

}  // namespace
}  // namespace bt::game
