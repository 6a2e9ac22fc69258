// The table across processes of the real binary: one run plays, goes to the background and
// closes; the next run on the same data folder shows the same coins, purse (plus the credit for
// the time away), score, level and prizes. A damaged user-data file is kept aside.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        double d = a[i].get<double>() - b[i].get<double>();
        sum += d * d;
    }
    return std::sqrt(sum);
}

TEST(PersistenceE2E, TheTableComesBackInANewProcess) {
    TempDir dir;
    // Short enough that the purse stays under 40, so the credit for the time away shows.
    const std::string script = "at 0.5 tap 320 180\nat 0.7 tap 250 200\nat 0.9 tap 400 190\nat 1.2 background 1000\n";
    auto first = RunHeadless(dir.path(), script, {"--seconds", "3", "--clock", "2026-12-24T09:00:00"});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    ASSERT_TRUE(first.dump.is_object());
    EXPECT_TRUE(HasLog(first.dump, "Enter to background"));
    EXPECT_GT(first.dump["counts"]["dropped"].get<int>(), 0) << "the run played";

    // What the closing run left on disk is exactly the table it dumped as it closed.
    const auto dataFile = dir / "data" / "PlayerData.txt";
    auto saved = nlohmann::json::parse(ReadFile(dataFile), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << "no user-data file";
    const auto& before = first.dump["coins"];
    ASSERT_EQ(saved["Coins"].size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& c = saved["Coins"][i];
        nlohmann::json pos = {c["PositionX"], c["PositionY"], c["PositionZ"]};
        EXPECT_LT(Distance(pos, before[i]["position"]), 1e-5) << "coin " << i;
    }
    EXPECT_EQ(saved["CoinsCount"], std::to_string(first.dump["purse"].get<int>()));

    auto second = RunHeadless(dir.path(), "", {"--seconds", "0.05", "--clock", "2026-12-24T10:00:00"});
    ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
    const auto& after = second.dump["coins"];
    ASSERT_EQ(after.size(), before.size());
    int still = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("coin " + std::to_string(i));
        EXPECT_EQ(after[i]["kind"], before[i]["kind"]);
        EXPECT_EQ(after[i].value("prize", nlohmann::json()), before[i].value("prize", nlohmann::json()));
        double moved = Distance(after[i]["position"], before[i]["position"]);
        EXPECT_LT(moved, 0.4) << "two physics steps at most since the restore";
        still += moved < 0.02;
    }
    EXPECT_GE(still * 10, static_cast<int>(before.size()) * 8) << "resting coins rest where they were";
    EXPECT_EQ(second.dump["level"], first.dump["level"]);
    EXPECT_EQ(second.dump["score"], first.dump["score"]);
    EXPECT_EQ(second.dump["prizes"], first.dump["prizes"]);

    // One coin per full 300 s between the last save and this start, up to 40.
    auto exit = LocalDateTime::ParseIso(saved["LastExitTime"].get<std::string>());
    ASSERT_TRUE(exit) << saved["LastExitTime"];
    const int64_t away = LocalDateTime::ParseIso("2026-12-24T10:00:00")->ToSeconds() - exit->ToSeconds();
    const int purse = first.dump["purse"].get<int>();
    const int expected = purse >= 40 ? purse : static_cast<int>(std::min<int64_t>(purse + away / 300, 40));
    EXPECT_EQ(second.dump["purse"].get<int>(), expected) << "away " << away << " s";
}

TEST(PersistenceE2E, ADamagedUserDataFileIsKeptAsideAndPlayStartsFresh) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    WriteFile(dir / "data" / "PlayerData.txt", "{\"Coins\":[{\"CoinType\":");
    auto run = RunHeadless(dir.path(), "", {"--seconds", "0.5"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(ReadFile(dir / "data" / "PlayerData.txt.bad"), "{\"Coins\":[{\"CoinType\":");
    EXPECT_GT(run.dump["coins"].size(), 30u) << "the fresh table";
    EXPECT_EQ(run.dump["purse"], 30);
    bool named = false;
    for (const auto& e : run.dump["log"])
        named = named ||
                (e["level"] == "error" && e["text"].get<std::string>().find("PlayerData.txt") != std::string::npos);
    EXPECT_TRUE(named) << "an error line names the file";
    auto rewritten = nlohmann::json::parse(ReadFile(dir / "data" / "PlayerData.txt"), nullptr, false);
    EXPECT_TRUE(rewritten.is_object()) << "closing wrote a sound file";
}

}  // namespace
}  // namespace bt::test
