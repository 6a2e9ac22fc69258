// scripts/economy on two short seeds: every figure of the summary is there and sane, it agrees
// with the runs' own state dumps, and the report and its plots are written. Three five-minute
// seeds show the table taking more than it gives back.
#include <cmath>

#include <gtest/gtest.h>

#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

nlohmann::json LastLine(const fs::path& series) {
    std::istringstream in(ReadFile(series));
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return nlohmann::json::parse(last, nullptr, false);
}

TEST(Economy, TwoShortSeedsGiveASaneSummaryReportAndPlots) {
    TempDir dir;
    const fs::path out = dir / "economy";
    RunResult r = RunProgram({std::string(BT_SOURCE_DIR) + "/scripts/economy", "--seeds", "2", "--minutes", "1",
                              "--taps", "2", "--bell", "--jobs", "2", "--out", out.string(), "--binary", BT_BINARY});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    auto summary = nlohmann::json::parse(ReadFile(out / "summary.json"), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << ReadFile(out / "summary.json");
    EXPECT_EQ(summary["seeds"], 2);
    EXPECT_EQ(summary["minutes"], 1.0);
    EXPECT_EQ(summary["taps"], 2.0);
    for (const char* key :
         {"return_per_coin", "purse_empty_after_s", "level_at_end", "prizes_per_hour", "lost_per_hour"}) {
        ASSERT_TRUE(summary[key].is_object()) << key;
        ASSERT_EQ(summary[key]["per_seed"].size(), 2u) << key;
    }
    EXPECT_TRUE(summary["return_per_coin"]["mean"].is_number());

    for (int seed = 1; seed <= 2; ++seed) {
        const size_t i = static_cast<size_t>(seed - 1);
        const std::string name = "seed-" + std::to_string(seed);
        auto last = LastLine(out / "runs" / (name + ".jsonl"));
        auto dump = nlohmann::json::parse(ReadFile(out / "runs" / (name + ".json")), nullptr, false);
        ASSERT_TRUE(last.is_object() && dump.is_object()) << name;
        EXPECT_EQ(last["t"], 60) << "one line a game second";
        // The series and the state dump tell the same story of the purse.
        EXPECT_EQ(last["purse"], dump["purse"]) << name;
        EXPECT_EQ(last["dropped"], dump["counts"]["dropped"]) << name;
        EXPECT_EQ(last["level"], dump["level"]) << name;
        EXPECT_EQ(last["granted"], 170) << "a new player's start purse";
        EXPECT_GE(dump["sounds"].value("Sound_Shake", 0), 5) << "the bell was pressed whenever charged";

        const double rpc = summary["return_per_coin"]["per_seed"][i].get<double>();
        EXPECT_TRUE(std::isfinite(rpc) && rpc > 0) << rpc;
        EXPECT_DOUBLE_EQ(rpc, last["paid"].get<double>() / last["dropped"].get<double>());
        EXPECT_GE(summary["level_at_end"]["per_seed"][i].get<int>(), 1);
        EXPECT_DOUBLE_EQ(summary["lost_per_hour"]["per_seed"][i].get<double>(), last["lost"].get<double>() * 60);
        EXPECT_DOUBLE_EQ(summary["prizes_per_hour"]["per_seed"][i].get<double>(), last["prizes"].get<double>() * 60);
        const auto& dry = summary["purse_empty_after_s"]["per_seed"][i];
        EXPECT_TRUE(dry.is_null() || (dry.get<double>() >= 0 && dry.get<double>() <= 60)) << dry;
    }

    const std::string report = ReadFile(out / "report.md");
    for (const char* text : {"| 1 |", "| 2 |", "**mean**", "## What is counted", "regeneration", "(purse.png)",
                             "(level.png)", "(flow.png)"})
        EXPECT_NE(report.find(text), std::string::npos) << text;
    for (const char* png : {"purse.png", "level.png", "flow.png"})
        EXPECT_EQ(ReadFile(out / png).substr(0, 4), "\x89PNG") << png;
}

// The table keeps the house's edge: over a new player's first five minutes at a tap a second it
// pays back well under a coin per coin dropped (a table whose lowered walls still fenced the sides
// paid back more than it took), yet it is no dead table, and the open sides take a steady share.
TEST(Economy, ANewPlayersFirstMinutesCostMoreThanTheyWin) {
    TempDir dir;
    const fs::path out = dir / "economy";
    RunResult r = RunProgram({std::string(BT_SOURCE_DIR) + "/scripts/economy", "--seeds", "3", "--minutes", "5",
                              "--taps", "1", "--jobs", "3", "--out", out.string(), "--binary", BT_BINARY});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    auto summary = nlohmann::json::parse(ReadFile(out / "summary.json"), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << ReadFile(out / "summary.json");
    const double pooled = summary["return_per_coin"]["pooled"].get<double>();
    EXPECT_GT(pooled, 0.45) << "coins are still won";
    EXPECT_LT(pooled, 1.0) << "the table gives back less than it takes";
    int dropped = 0, lost = 0;
    for (int seed = 1; seed <= 3; ++seed) {
        auto last = LastLine(out / "runs" / ("seed-" + std::to_string(seed) + ".jsonl"));
        ASSERT_TRUE(last.is_object()) << seed;
        dropped += last["dropped"].get<int>();
        lost += last["lost"].get<int>();
    }
    ASSERT_GT(dropped, 600) << "a tap a second for five minutes";
    EXPECT_GT(lost, dropped / 10) << "coins pushed to the open sides are lost: " << lost << " of " << dropped;
}

}  // namespace
}  // namespace bt::test
