// The table through the real binary: physics quality, the counts invariant, determinism and a
// long autoplayed game.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/scene/TableLayout.h"
#include "support/Runner.h"
#include "support/ShakenTable.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

// The bed's inner box: a coin inside it in x and z must never be below the bed's top.
using game::layout::kBedHalfWidth;
using game::layout::kFrontEdgeZ;
// Taken from the game's own layout, so the checks follow when the table's dimensions change.
constexpr float kBackZ = game::layout::kBackWallZ;
constexpr float kBedTop = game::layout::kBedTopY;

int CoinsOf(const nlohmann::json& dump) { return static_cast<int>(dump["coins"].size()); }

// The number of coins that the counters say must be on the table. With 40 dropped, 3 created, 3
// replaced, 10 won and 2 lost it is 40 + 3 - 3 - 10 - 2 = 28.
int Expected(const nlohmann::json& dump) {
    const auto& c = dump["counts"];
    return c["dropped"].get<int>() + c["created"].get<int>() - c["replaced"].get<int>() - c["won"].get<int>() -
           c["lost"].get<int>();
}

// What must hold in every dump, whatever happened before it.
void CheckDump(const nlohmann::json& dump, const std::string& where) {
    // A failed ASSERT leaves only this helper, so a caller's loop still goes on to check its
    // remaining dumps.
    ASSERT_TRUE(dump.is_object()) << where << ": no dump";
    EXPECT_EQ(CoinsOf(dump), Expected(dump))
        << where << ": coins on the table = dropped + created - replaced - won - lost";
    EXPECT_GE(dump["purse"].get<int>(), 0) << where;
    for (const auto& coin : dump["coins"]) {
        const auto& p = coin["position"];
        const float x = p[0], y = p[1], z = p[2];
        // This has to come before the bed test: comparisons with NaN are false, so a coin with a
        // broken position would count as not over the bed and pass unnoticed.
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << where;
        // The 0.8 margin leaves out coins near the sides and the front edge, which may be tipping
        // over and hang lower. The back needs no margin, as a wall stands there.
        const bool overBed = std::abs(x) < kBedHalfWidth - 0.8f && z > kFrontEdgeZ + 0.8f && z < kBackZ;
        if (overBed) {
            EXPECT_GT(y, kBedTop - 0.1f) << where << ": a coin passed through the bed at " << p.dump();
        }
    }
}

// Writes one dump command per step and names each file after its time in tenths of a second, so t
// = 5 gives d50.json and t = 60 gives d600.json. Steps shorter than 0.1 s would share names and
// overwrite each other.
std::string DumpsEvery(const TempDir& dir, double every, double until) {
    std::string script;
    // The 1e-9 keeps the last step in when repeated adding has made t slightly larger than until.
    for (double t = every; t <= until + 1e-9; t += every)
        script += "at " + std::to_string(t) + " dump " +
                  (dir / ("d" + std::to_string(static_cast<int>(t * 10)) + ".json")).string() + "\n";
    return script;
}

// Rebuilds the name by the rule in DumpsEvery, so t must be one of the times used there. Text that
// does not parse gives a discarded value, which CheckDump reports as "no dump".
nlohmann::json DumpAt(const TempDir& dir, double t) {
    return nlohmann::json::parse(ReadFile(dir / ("d" + std::to_string(static_cast<int>(t * 10)) + ".json")), nullptr,
                                 false);
}

TEST(TablePhysics, LeftAloneTheHeapStaysOnTheBed) {
    TempDir dir;
    // No autoplay and no taps: whatever moves here is moved by the table itself.
    auto run = RunHeadless(dir.path(), DumpsEvery(dir, 10, 60), {"--seconds", "60"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    for (double t = 10; t <= 60; t += 10) CheckDump(DumpAt(dir, t), "t=" + std::to_string(t));
    EXPECT_EQ(run.dump["counts"]["lost"], 0) << "nothing falls into the troughs of an untouched table";
    EXPECT_LE(run.dump["counts"]["won"].get<int>(), 12) << "the plate shoves a few coins, not a flood";
    // Resting coins settle rather than creep or jitter.
    auto b = DumpAt(dir, 60);
    // Checked first because the loop below reads the speed of every coin.
    ASSERT_TRUE(b["coins"][0].contains("speed")) << "the dump reports each coin's speed";
    int resting = 0;
    for (const auto& coin : b["coins"])
        if (coin["speed"].get<float>() < 0.05f) ++resting;
    // The division rounds down: of 41 coins, 20 at rest are enough.
    EXPECT_GE(resting, CoinsOf(b) / 2) << "most of the heap is at rest";
}

// The parameter stays a string because it is handed to the command line as it is and also becomes
// part of the test's name.
class TapDrops : public ::testing::TestWithParam<const char*> {};

TEST_P(TapDrops, NoCoinPassesThroughTheBedPlateOrWalls) {
    TempDir dir;
    auto run =
        RunHeadless(dir.path(), DumpsEvery(dir, 5, 60), {"--seconds", "60", "--autoplay", "4", "--fps", GetParam()});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    for (double t = 5; t <= 60; t += 5)
        CheckDump(DumpAt(dir, t), std::string("fps ") + GetParam() + " t=" + std::to_string(t));
    EXPECT_GT(run.dump["counts"]["dropped"].get<int>(), 20);
}

// The generated names, fps_30 and fps_60, use only letters, digits and the underscore, as
// GoogleTest demands of parameterised test names.
INSTANTIATE_TEST_SUITE_P(Table, TapDrops, ::testing::Values("30", "60"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string("fps_") + i.param; });

TEST(TableRun, SameSeedSameScriptSameDump) {
    TempDir a, b;
    // Scripted taps on top of autoplay, so that both sources of input have to repeat exactly under
    // the same seed.
    const std::string script = "at 1 tap 320 180\nat 1.2 tap 250 200\nat 3 tap 400 150\n";
    auto ra = RunHeadless(a.path(), script, {"--seconds", "20", "--autoplay", "2", "--seed", "11"});
    auto rb = RunHeadless(b.path(), script, {"--seconds", "20", "--autoplay", "2", "--seed", "11"});
    ASSERT_EQ(ra.result.exitCode, 0);
    ASSERT_EQ(rb.result.exitCode, 0);
    EXPECT_EQ(ra.dump["coins"], rb.dump["coins"]);
    EXPECT_EQ(ra.dump["counts"], rb.dump["counts"]);
    EXPECT_EQ(ra.dump["sounds"], rb.dump["sounds"]);
    EXPECT_EQ(ra.dump["purse"], rb.dump["purse"]);
}

TEST(TableRun, TenMinutesOfAutoplayIsARealGame) {
    TempDir dir;
    // At 30 frames a second the ten minutes take 18000 frames, half of what 60 would need.
    auto run =
        RunHeadless(dir.path(), DumpsEvery(dir, 60, 600), {"--seconds", "600", "--autoplay", "2", "--fps", "30"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    for (double t = 60; t <= 600; t += 60) CheckDump(DumpAt(dir, t), "t=" + std::to_string(t));
    const auto& d = run.dump;
    EXPECT_GT(d["counts"]["won"].get<int>(), 50) << "coins are won";
    EXPECT_GE(d["level"].get<int>(), 2) << "levels rise";
    EXPECT_GT(d["counts"]["replaced"].get<int>(), 0) << "bonus coins appear";
    // Each entry of "prizes" is itself a list of numbers, so the pieces are added up over both
    // levels.
    int pieces = 0;
    for (const auto& set : d["prizes"])
        for (const auto& n : set) pieces += n.get<int>();
    EXPECT_GE(pieces, 1) << "a prize piece is collected";
    // A cue that never played may be absent from "sounds"; value() then gives 0, and the check
    // fails instead of throwing.
    for (const char* cue : {"Sound_CoinOnTable", "Sound_CoinCollected", "Sound_Levelup"})
        EXPECT_GT(d["sounds"].value(cue, 0), 0) << cue;
}

}  // namespace
}  // namespace bt::test

namespace bt::test {
namespace {

// Returns the position of the first object with this name. A missing object is recorded as a
// failure right here, because two failed lookups would return equal vectors and could satisfy an
// equality check.
glm::vec3 ObjectPosition(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return {o["position"][0], o["position"][1], o["position"][2]};
    ADD_FAILURE() << "no object " << name;
    return {};
}

TEST(TableRun, PressingTheChargedBellShakesTheTable) {
    TempDir dir;
    // The table comes up after the loader's second; the bell charges in ten.
    auto run = RunHeadless(dir.path(),
                           "at 1.5 press PlayButton\n"  // the bell hangs on the play panels
                           "at 4 press Bell\n"          // not charged yet: nothing
                           "at 10.9 dump " +
                               (dir / "before.json").string() +
                               "\n"
                               "at 11 press Bell\n"
                               "at 11.05 dump " +
                               (dir / "during.json").string() + "\n",
                           {"--seconds", "13"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    // Parsed with exceptions on, so a broken dump ends the test here.
    auto before = nlohmann::json::parse(ReadFile(dir / "before.json"));
    auto during = nlohmann::json::parse(ReadFile(dir / "during.json"));
    EXPECT_EQ(before["sounds"].value("Sound_Shake", 0), 0) << "an uncharged bell does nothing";
    EXPECT_EQ(run.dump["sounds"].value("Sound_Shake", 0), 1);
    EXPECT_NE(ObjectPosition(during, "Bet"), ObjectPosition(before, "Bet")) << "the table body moves while it shakes";
    // Exact equality: the shake has to put the body back where it was, since even a tiny remainder
    // would add up over many shakes.
    EXPECT_EQ(ObjectPosition(run.dump, "Bet"), ObjectPosition(before, "Bet")) << "and comes back to rest where it was";
}

// A player who presses the bell whenever it is charged: the shakes push the heap over the front
// edge, and no coin drops out through the shaken bed.
TEST(TableRun, TheChargedBellPressedAgainAndAgainWinsCoinsAndLosesNoneThroughTheBed) {
    const ShakenTableRun run = RunShakenTable(2, 90);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_GE(run.shakes, 12) << "a press every 6.6 s, as the charge allows";
    // The message is built only when the check fails, so front() is read only when there is an
    // entry.
    EXPECT_TRUE(run.throughBed.empty()) << run.throughBed.size() << " fell through, first: " << run.throughBed.front();
    // Guards the division below.
    ASSERT_GT(run.shakingSeconds, 0);
    const double shaking = run.wonShaking / run.shakingSeconds;
    const double otherwise = run.wonOtherwise / run.otherSeconds;
    // Shaking must win more than twice the usual rate plus one coin a second: at 0.5 otherwise,
    // more than 2.0. The added 1 keeps the check meaningful when hardly anything is won otherwise.
    EXPECT_GT(shaking, 2.0 * otherwise + 1.0)
        << "coins won a second while the table shakes (" << shaking << ") and otherwise (" << otherwise << ")";
}

}  // namespace
}  // namespace bt::test
