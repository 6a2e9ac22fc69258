// A long autoplayed game under the sanitizers: the rules that must hold at every moment still
// hold after an hour, and the process does not grow. BT_SOAK_SECONDS shortens it for a quick look.
// Three tables shaken by the bell whenever it is charged lose no coin through the bed.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Runner.h"
#include "support/ShakenTable.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

double SoakSeconds() {
    const char* v = std::getenv("BT_SOAK_SECONDS");
    return v && *v ? std::atof(v) : 3600.0;
}

TEST(Soak, AnHourOfAutoplay) {
    const double seconds = SoakSeconds();
    const int every = std::max(10, static_cast<int>(seconds / 60));
    TempDir dir;
    std::string script;
    std::vector<std::string> dumps;
    for (int t = every; t <= seconds; t += every) {
        dumps.push_back((dir / ("d" + std::to_string(t) + ".json")).string());
        script += "at " + std::to_string(t) + " dump " + dumps.back() + "\n";
    }
    WriteFile(dir / "script.txt", script);
    std::vector<long> rss;
    auto result = RunGame({"--headless", "--seconds", std::to_string(seconds), "--autoplay", "2", "--seed", "5",
                           "--data-dir", (dir / "data").string(), "--script", (dir / "script.txt").string()},
                          [&](int pid) {
                              if (long kb = ResidentKb(pid); kb > 0) rss.push_back(kb);
                          });
    ASSERT_EQ(result.exitCode, 0) << result.err;

    for (const auto& file : dumps) {
        auto d = nlohmann::json::parse(ReadFile(file), nullptr, false);
        ASSERT_TRUE(d.is_object()) << file;
        const auto& c = d["counts"];
        const int expected = c["dropped"].get<int>() + c["created"].get<int>() - c["replaced"].get<int>() -
                             c["won"].get<int>() - c["lost"].get<int>();
        EXPECT_EQ(static_cast<int>(d["coins"].size()), expected) << file;
        EXPECT_GE(d["purse"].get<int>(), 0) << file;
        for (const auto& coin : d["coins"])
            for (const auto& v : coin["position"]) ASSERT_TRUE(std::isfinite(v.get<double>())) << file;
    }
    // Memory: what the second half adds is small next to what the first quarter settled at.
    ASSERT_GT(rss.size(), 8u);
    const long settled = rss[rss.size() / 4];
    const long last = rss.back();
    EXPECT_LT(last, settled + settled / 4 + 32 * 1024)
        << "resident memory grew from " << settled << " kB to " << last << " kB";
}

// Five minutes of a player who rings the bell whenever it is charged, on three tables.
class SoakBell : public ::testing::TestWithParam<int> {};

TEST_P(SoakBell, NoCoinFallsThroughTheShakenBedAndTheShakesWinCoins) {
    const ShakenTableRun run = RunShakenTable(static_cast<uint64_t>(GetParam()), 300);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_GE(run.shakes, 40);
    EXPECT_TRUE(run.throughBed.empty()) << run.throughBed.size() << " fell through, first: " << run.throughBed.front();
    const double shaking = run.wonShaking / run.shakingSeconds;
    const double otherwise = run.wonOtherwise / run.otherSeconds;
    EXPECT_GT(shaking, 2.0 * otherwise + 1.0)
        << "coins won a second while the table shakes (" << shaking << ") and otherwise (" << otherwise << ")";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakBell, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace bt::test
