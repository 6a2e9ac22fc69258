// The backups beside the saved table and the stored settings, through the real binary: a run plays
// and quits (or is killed), the table file or the settings file (or both) is damaged from outside,
// and the next run on the same folder comes back with the same purse, level, prizes and spins
// held, the damaged file kept aside; with the backup damaged too, the run starts fresh; and a
// recorded session that started from a backup replays to the same end.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>

#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

// A player some way into the game: two coins on the table and pieces of two prize sets.
const char* const kVeteranTable =
    R"({"Mute":false,"PauseTime":1,"Coins":[)"
    R"({"CoinName":"Coin 0","CoinType":0,"PrizeType":0,"PrizeSubType":0,"PositionX":-0.5,"PositionY":0.3,)"
    R"("PositionZ":1,"RotationX":0,"RotationY":0,"RotationZ":0,"RotationW":1},)"
    R"({"CoinName":"Coin 1","CoinType":0,"PrizeType":0,"PrizeSubType":0,"PositionX":0.5,"PositionY":0.3,)"
    R"("PositionZ":1,"RotationX":0,"RotationY":0,"RotationZ":0,"RotationW":1}],"Level":"7","CoinsCount":"120",)"
    R"("Score":"700/733","PrizeCollection":{"SubTypeList":[{"SubType1List":3,"SubType2List":1,"SubType3List":0,)"
    R"("SubType4List":2},{},{},{},{"SubType1List":0,"SubType2List":2,"SubType3List":0,"SubType4List":1}]},)"
    R"("LastExitTime":"2026-12-24T09:00:00","Notification":false})";
const char* const kHeldSpins = R"({"allowedSpins": 3})";  // the day's free spin comes on top

// Damage from outside the game.
std::string CutShort(const std::string& text) { return text.substr(0, text.size() / 3); }
std::string Garbage(const std::string&) { return std::string("\x00\x13\xff garbage", 11); }

struct DamageCase {
    const char* name;
    bool killed;  // the first run dies right after the start purse; else it plays and quits
    std::function<std::string(const std::string&)> table, settings;  // null: left alone
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFromOutside : public ::testing::TestWithParam<DamageCase> {};

bool Logged(const nlohmann::json& dump, const std::string& level, const std::string& part) {
    for (const auto& e : dump["log"])
        if (e["level"] == level && e["text"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

TEST_P(DamagedFromOutside, TheNextRunComesBackFromTheBackup) {
    const DamageCase& c = GetParam();
    TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    WriteFile(data / "PlayerData.txt", kVeteranTable);
    WriteFile(data / "settings.json", kHeldSpins);

    nlohmann::json before;
    if (c.killed) {
        // The start purse saves the table and its backup at once, and its mark reaches the settings
        // and their backup with the frame: nothing changes after that before the kill.
        const fs::path dumpFile = dir / "before.json";
        WriteFile(dir / "script.txt", "at 1.5 press PlayButton\nat 1.5 dump " + dumpFile.string() + "\nat 1.52 kill\n");
        RunResult killed = RunGame({"--headless", "--seed", "7", "--seconds", "100", "--clock", "2026-12-24T10:00:00",
                                    "--data-dir", data.string(), "--script", (dir / "script.txt").string()});
        ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;
        before = nlohmann::json::parse(ReadFile(dumpFile), nullptr, false);
    } else {
        auto played =
            RunHeadless(dir.path(), "at 1.5 press PlayButton\nat 2 tap 320 180\nat 2.2 tap 250 200\nat 3 quit\n",
                        {"--seconds", "100", "--clock", "2026-12-24T10:00:00"});
        ASSERT_EQ(played.result.exitCode, 0) << played.result.err;
        before = played.dump;
    }
    ASSERT_TRUE(before.is_object());
    ASSERT_EQ(before["settings"]["allowedSpins"], 4) << "three held and the day's free spin";
    ASSERT_EQ(before["settings"]["OnceOnly"], "true");
    ASSERT_EQ(before["prizes"][4], nlohmann::json({0, 2, 0, 1}));

    struct Damaged {
        const char* file;
        std::function<std::string(const std::string&)> damage;
        const char* restoredLine;
        std::string bytes;
    };
    Damaged files[] = {{"PlayerData.txt", c.table, "The table came from the previous save", {}},
                       {"settings.json", c.settings, "Stored settings came from the previous save", {}}};
    for (Damaged& f : files) {
        if (!f.damage) continue;
        f.bytes = f.damage(ReadFile(data / f.file));
        WriteFile(data / f.file, f.bytes);
    }

    // A minute later the same day: no new daily spin, and a purse of 40 or more gains nothing.
    auto after =
        RunHeadless(dir.path(), "at 1.5 press PlayButton\n", {"--seconds", "1.6", "--clock", "2026-12-24T10:01:00"});
    ASSERT_EQ(after.result.exitCode, 0) << after.result.err;
    EXPECT_EQ(after.dump["purse"], before["purse"]);
    EXPECT_EQ(after.dump["level"], before["level"]);
    EXPECT_EQ(after.dump["score"], before["score"]);
    EXPECT_EQ(after.dump["prizes"], before["prizes"]);
    EXPECT_EQ(after.dump["coins"].size(), before["coins"].size());
    EXPECT_EQ(after.dump["settings"]["allowedSpins"], 4) << "the spins held";
    EXPECT_EQ(after.dump["settings"]["OnceOnly"], "true");
    EXPECT_FALSE(Logged(after.dump, "info", "Coins rewarded at Start.")) << "the start purse is not paid twice";
    for (const Damaged& f : files) {
        SCOPED_TRACE(f.file);
        EXPECT_EQ(Logged(after.dump, "warning", f.restoredLine), static_cast<bool>(f.damage));
        if (!f.damage) continue;
        EXPECT_EQ(ReadFile(data / (std::string(f.file) + ".bad")), f.bytes) << "kept aside as it was";
        EXPECT_TRUE(HasLog(after.dump, "Kept damaged file \"" + (data / f.file).string() + "\" aside as \"" +
                                           (data / f.file).string() + ".bad\""));
        EXPECT_TRUE(nlohmann::json::parse(ReadFile(data / f.file), nullptr, false).is_object())
            << "written again from the backup";
        EXPECT_FALSE(fs::exists(data / (std::string(f.file) + ".prev.bad")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFromOutside,
                         ::testing::Values(DamageCase{"TableCutShortAfterAQuit", false, CutShort, nullptr},
                                           DamageCase{"TableGarbageAfterAKill", true, Garbage, nullptr},
                                           DamageCase{"SettingsCutShortAfterAQuit", false, nullptr, CutShort},
                                           DamageCase{"SettingsGarbageAfterAKill", true, nullptr, Garbage},
                                           DamageCase{"BothFilesAfterAKill", true, CutShort, Garbage}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(BackupE2E, WithTheBackupsDamagedTooTheRunStartsFreshAndKeepsAllFourAside) {
    TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const char* names[] = {"PlayerData.txt", "PlayerData.txt.prev", "settings.json", "settings.json.prev"};
    for (const char* name : names) WriteFile(data / name, std::string("{\"cut\": ") + name);
    auto run = RunHeadless(dir.path(), "", {"--seconds", "1.5"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.dump["purse"], 30) << "the fresh table";
    EXPECT_GT(run.dump["coins"].size(), 30u);
    EXPECT_EQ(run.dump["settings"]["allowedSpins"], 1) << "only the day's free spin";
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFile(data / (std::string(name) + ".bad")), std::string("{\"cut\": ") + name);
    }
    for (const auto& e : run.dump["log"])
        EXPECT_EQ(e["text"].get<std::string>().find("came from the previous save"), std::string::npos) << e["text"];
}

// The backup is one of the files a session starts from: its replay finds the same damaged file and
// the same backup, and so comes back from it as the session did.
TEST(BackupE2E, ASessionThatStartedFromTheBackupReplaysToTheSameEnd) {
    TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    WriteFile(data / "PlayerData.txt", kVeteranTable);
    auto earlier = RunHeadless(dir.path(), "at 2 quit\n", {"--seconds", "3"});
    ASSERT_EQ(earlier.result.exitCode, 0) << earlier.result.err;
    WriteFile(data / "PlayerData.txt", CutShort(ReadFile(data / "PlayerData.txt")));
    WriteFile(data / "settings.json", "{\"allowedSpins\": ");

    const fs::path recording = dir / "session.rec";
    auto session = RunHeadless(dir.path(), "at 1.5 press PlayButton\nat 2 tap 320 180\n",
                               {"--seconds", "4", "--autoplay", "1", "--record", recording.string()});
    ASSERT_EQ(session.result.exitCode, 0) << session.result.err;
    EXPECT_TRUE(Logged(session.dump, "warning", "The table came from the previous save"));
    EXPECT_TRUE(Logged(session.dump, "warning", "Stored settings came from the previous save"));
    EXPECT_EQ(session.dump["level"], 7);
    const std::string listing = ReadFile(recording);
    EXPECT_NE(listing.find(" PlayerData.txt.prev\n"), std::string::npos) << listing.substr(0, 600);
    EXPECT_NE(listing.find(" settings.json.prev\n"), std::string::npos);

    RunResult replay = RunGame({"--headless", "--replay", recording.string(), "--data-dir",
                                (dir / "replay-data").string(), "--dump-state", (dir / "replay.json").string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err << replay.out;
    EXPECT_NE(replay.out.find("it ends as the session did"), std::string::npos) << replay.out;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "replay.json"), nullptr, false), session.dump);
    EXPECT_EQ(ReadFile(dir / "replay-data" / "PlayerData.txt"), ReadFile(data / "PlayerData.txt"));
}

}  // namespace
}  // namespace bt::test
