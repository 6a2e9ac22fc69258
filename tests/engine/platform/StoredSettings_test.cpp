// Stored settings: typed getters with defaults, batched writes, the file round trip, a damaged
// file kept aside, and the backup beside it: read when the file is missing or damaged, refreshed
// once a minute of game time at most, at once for a mark and at pause and quit.
#include "engine/platform/StoredSettings.h"

#include <climits>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

// Drives the settings store through real files in a temporary folder, often by setting values,
// flushing, and opening a second store on the same folder to see what reached the disk. Setters
// change memory and mark it dirty; a flush, direct or in the background, writes settings.json and
// at times the .prev copy beside it. Loading tries the main file, then the copy, and moves a
// damaged one it tried to a .bad name. Stores opened in one test share its log, so counts of log
// entries cover them all.
class StoredSettingsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so folder and log start out empty. Stores are
    // locals of the test bodies and are gone before either of these is destroyed.
    test::TempDir dir;
    Log log;
    std::filesystem::path File() const { return dir / "settings.json"; }
    std::filesystem::path Backup() const { return dir / "settings.json.prev"; }
    // Looks at the error level alone, so a test can expect warnings in the log and still require
    // that this is false.
    bool HasError() const {
        for (const auto& e : log.Entries())
            if (e.level == LogLevel::Error) return true;
        return false;
    }
};

TEST_F(StoredSettingsTest, ValuesSurviveANewInstance) {
    // Keys that JSON must escape or carry as multi-byte text. The last one gives its length, 3 + 1
    // + 6 = 10, because a plain literal would end at the NUL and leave just "nul".
    const std::string keys[] = {"rateCounter",
                                "",
                                "with \"quotes\"",
                                "new\nline",
                                "tab\tand\\slash",
                                "Русский ключ",
                                "emoji \xF0\x9F\xAA\x99",
                                std::string("nul\0inside", 10)};
    const int numbers[] = {INT_MAX, INT_MIN, 0, -1, 30000, -30000, 1, 42};
    // Both loops index the two arrays with the same i, so a key added without its number would
    // read past the end; this turns that into a compile error.
    static_assert(std::size(numbers) == std::size(keys));
    {
        // The inner scope ends this store before the next one opens, so what is read back can only
        // have come from disk.
        StoredSettings s(dir.path(), log);
        for (size_t i = 0; i < std::size(keys); ++i) {
            s.SetString(keys[i], keys[i] + " value");
            s.SetInt("int " + keys[i], numbers[i]);
        }
        ASSERT_TRUE(s.Flush());
    }
    StoredSettings again(dir.path(), log);
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(again.GetString(keys[i], "missing"), keys[i] + " value") << keys[i];
        // The default 7 is not among the numbers, so a lost key can't pass by luck.
        EXPECT_EQ(again.GetInt("int " + keys[i], 7), numbers[i]) << keys[i];
    }
    // Each key was stored twice, once plain and once behind "int ", so 8 keys make 16 entries and
    // none of them collided.
    EXPECT_EQ(again.Entries().size(), 2 * std::size(keys));
    EXPECT_FALSE(HasError());
}

TEST_F(StoredSettingsTest, WrongTypeOrMissingKeyGivesTheDefault) {
    StoredSettings s(dir.path(), log);
    s.SetString("text", "NO");
    s.SetInt("number", 5);
    EXPECT_EQ(s.GetInt("text", 7), 7);
    EXPECT_EQ(s.GetString("number", "def"), "def");
    EXPECT_EQ(s.GetInt("absent", 3), 3);
    EXPECT_EQ(s.GetString("absent"), "");
    EXPECT_TRUE(s.HasKey("text"));
    EXPECT_FALSE(s.HasKey("absent"));
    s.SetInt("text", 9);  // a key can change type
    EXPECT_EQ(s.GetInt("text"), 9);
    // The number took the place of the text under this key; had both been kept by type, "NO" would
    // come back here.
    EXPECT_EQ(s.GetString("text", "d"), "d");
}

// Counters may hold anything a hand-edited file gave them: a sum stops at the int range's ends.
TEST_F(StoredSettingsTest, AddIntStopsAtTheEndsOfTheIntRange) {
    StoredSettings s(dir.path(), log);
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(s.AddInt("absent", 1, 5), 6) << "from the default";
    s.SetString("text", "x");
    EXPECT_EQ(s.AddInt("text", -1, 0), -1) << "a text counts as missing";
    // One below the top, plus 5, would pass the range by 4; plain int addition would overflow,
    // which is undefined in C++.
    s.SetInt("high", kMax - 1);
    EXPECT_EQ(s.AddInt("high", 5), kMax);
    EXPECT_EQ(s.AddInt("high", 1), kMax);
    s.SetInt("low", kMin);
    EXPECT_EQ(s.AddInt("low", -1), kMin);
    // Reads the store again to show that the stopped value was kept there, not merely returned.
    EXPECT_EQ(s.GetInt("low"), kMin);
    // A counter at the end of the range isn't stuck: it moves away from there by the full amount.
    EXPECT_EQ(s.AddInt("low", 3), kMin + 3);
}

TEST_F(StoredSettingsTest, WritesOnlyOnFlushAndOnlyWhenChanged) {
    StoredSettings s(dir.path(), log);
    s.SetInt("CoinsDown", 1);
    EXPECT_FALSE(std::filesystem::exists(File())) << "setters only mark the store dirty";
    ASSERT_TRUE(s.Flush());
    ASSERT_TRUE(std::filesystem::exists(File()));
    // With the file gone, a write would show by bringing it back; that makes "nothing written"
    // something the test can see.
    std::filesystem::remove(File());
    s.SetInt("CoinsDown", 1);  // the same value again
    EXPECT_TRUE(s.Flush());
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing changed, nothing written";
    // Removing a key is a change like any other: it marks the store dirty, and the next flush
    // leaves an empty object, not a missing file.
    s.DeleteKey("CoinsDown");
    EXPECT_TRUE(s.Dirty());
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(File())), nlohmann::json::object());
}

TEST_F(StoredSettingsTest, DeleteAllIsSaved) {
    {
        StoredSettings s(dir.path(), log);
        s.SetInt("a", 1);
        s.SetString("b", "x");
        // Puts both entries on disk first, so the later flush has something to erase; without it
        // the test would pass even if DeleteAll were never saved.
        s.Flush();
        s.DeleteAll();
        EXPECT_FALSE(s.HasKey("a"));
        s.Flush();
    }
    EXPECT_TRUE(StoredSettings(dir.path(), log).Entries().empty());
}

TEST_F(StoredSettingsTest, DamagedFilesAreKeptAsideEachUnderItsOwnName) {
    // Cut short, not an object, empty, followed by other text, or not UTF-8: a file has to be one
    // whole JSON object to be read at all.
    const std::string damaged[] = {"{\"a\": 1", "[1, 2]", "", "\"text\"", "{\"a\": 1} trailing", "\xFF\xFE{}"};
    // The first copy has no number and the second is 2, so the numbers count the copies kept.
    const char* aside[] = {"settings.json.bad",   "settings.json.2.bad", "settings.json.3.bad",
                           "settings.json.4.bad", "settings.json.5.bad", "settings.json.6.bad"};
    for (size_t i = 0; i < std::size(damaged); ++i) {
        const std::string& content = damaged[i];
        // The checks below look at entry 0, which must belong to this round's file and not to an
        // earlier one.
        log.Clear();
        test::WriteFile(File(), content);
        StoredSettings s(dir.path(), log);
        EXPECT_TRUE(s.Entries().empty()) << content;
        EXPECT_FALSE(std::filesystem::exists(File())) << content;
        ASSERT_FALSE(log.Entries().empty());
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        EXPECT_NE(log.Entries()[0].text.find(File().string()), std::string::npos) << log.Entries()[0].text;
        EXPECT_TRUE(log.Contains("Kept damaged file \"" + File().string() + "\" aside as \"" +
                                 (dir / aside[i]).string() + "\""))
            << "the log says where it went";
        s.SetInt("fresh", 1);
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(StoredSettings(dir.path(), log).GetInt("fresh"), 1) << "a new good file replaces it";
        // A backup left here would hand "fresh" to the next round's store, which is expected to
        // start empty.
        std::filesystem::remove(File());
        std::filesystem::remove(Backup());  // each file damaged with no backup to fall back on
    }
    // Compared after the last round, since a copy overwritten by a later one would still have
    // looked right within its own round.
    for (size_t i = 0; i < std::size(damaged); ++i)
        EXPECT_EQ(test::ReadFile(dir / aside[i]), damaged[i]) << "no copy kept aside is replaced by a later one";
}

// The JSON library gives up on a whole document at a number a double cannot hold.
TEST_F(StoredSettingsTest, ANumberTooLargeForADoubleCostsOnlyItsEntry) {
    // A double ends near 1.8e308, so 1e999 and -1e400 are both beyond it, one at each end; good
    // entries stand between and after them.
    test::WriteFile(File(), R"({"a": 1e999, "rateCounter": 30000, "b": -1e400, "canRate": "NO"})");
    StoredSettings s(dir.path(), log);
    EXPECT_EQ(s.GetInt("rateCounter"), 30000);
    EXPECT_EQ(s.GetString("canRate"), "NO");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_FALSE(HasError());
    EXPECT_TRUE(std::filesystem::exists(File())) << "not kept aside";
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.bad"));
    int named = 0;
    // The comparison yields 0 or 1, so this counts the log entries that quote the number.
    for (const auto& e : log.Entries()) named += e.text.find("1e999") != std::string::npos;
    EXPECT_EQ(named, 1) << "a warning names the number";
}

TEST_F(StoredSettingsTest, EntriesOfOtherTypesAreSkippedWithAWarning) {
    // Five entries are neither text nor an int: 99999999999 is a whole number but lies above
    // 2147483647. Each costs one warning, which gives the 5 below, and leaves "ok" and "text".
    test::WriteFile(File(), R"({"float": 1.5, "bool": true, "big": 99999999999, "null": null, "list": [1],
                                "ok": 5, "text": "yes"})");
    StoredSettings s(dir.path(), log);
    EXPECT_EQ(s.Entries().size(), 2u);
    EXPECT_EQ(s.GetInt("ok"), 5);
    EXPECT_EQ(s.GetString("text"), "yes");
    EXPECT_FALSE(s.HasKey("big"));
    EXPECT_EQ(log.Entries().size(), 5u);
    EXPECT_FALSE(HasError()) << "the rest of the file is good";
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(StoredSettingsTest, InvalidUtf8IsReplacedConsistently) {
    StoredSettings s(dir.path(), log);
    // 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte character that doesn't follow. The
    // key's bad byte becomes U+FFFD, the bytes EF BF BD. The repair happens on setting, so memory
    // already holds what the file will.
    s.SetString("k\xFF", "v\xC3");
    ASSERT_EQ(s.Entries().size(), 1u);
    const auto& [key, value] = *s.Entries().begin();
    EXPECT_EQ(key, "k\xEF\xBF\xBD");
    ASSERT_TRUE(s.Flush());
    StoredSettings again(dir.path(), log);
    EXPECT_EQ(again.Entries(), s.Entries()) << "memory and file agree";
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(StoredSettingsTest, FailedWriteIsLoggedOnceAndRetried) {
    // A plain file in the folder's place makes every write fail, whatever rights the user running
    // the tests has.
    auto blocked = dir / "blocked";
    test::WriteFile(blocked, "a file where the data folder should be");
    StoredSettings s(blocked, log);
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(s.Flush());
    // A failed flush must leave the store dirty, or the change would be dropped without another
    // try.
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(HasError());
}

TEST_F(StoredSettingsTest, BackgroundFlushesWriteInOrderAndKeepChangesMadeMeanwhile) {
    StoredSettings s(dir.path(), log);
    // Each round may find the write before it still running. If writes could overtake each other,
    // an older number might land last; the file has to end at 20.
    for (int i = 1; i <= 20; ++i) {
        s.SetInt("CoinsDown", i);
        s.FlushInBackground();
    }
    s.SetInt("changed", 1);  // while the write of 20 may be under way
    EXPECT_TRUE(s.Dirty());
    s.FlushInBackground();  // the write of 20 is done: the change is handed over, not forgotten
    s.FlushInBackground();  // nothing new: waits for that write, writes nothing
    EXPECT_FALSE(s.Dirty());
    StoredSettings again(dir.path(), log);
    EXPECT_EQ(again.GetInt("CoinsDown"), 20);
    EXPECT_EQ(again.GetInt("changed"), 1);
    EXPECT_FALSE(HasError());
}

TEST_F(StoredSettingsTest, ABackgroundWriteThatFailsIsLoggedOnceAndRetriedAtTheNextFlush) {
    auto blocked = dir / "blocked";
    test::WriteFile(blocked, "a file where the data folder should be");
    {
        StoredSettings s(blocked, log);
        s.SetInt("a", 1);
        s.FlushInBackground();
        // Dirty covers only changes not yet handed over, so it clears before the outcome of the
        // write is known. The failure comes to light at the next flush.
        EXPECT_FALSE(s.Dirty());
        s.FlushInBackground();  // collects the failure and tries again
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(HasError());
        std::filesystem::remove(blocked);
        s.FlushInBackground();  // the second failure is not logged again; the third try succeeds
        EXPECT_TRUE(s.Flush());
        // One entry for the first failure and one for the recovery.
        EXPECT_EQ(log.Entries().size(), 2u);
        EXPECT_EQ(log.Entries().back().text,
                  "Stored settings saved again to \"" + (blocked / "settings.json").string() + "\"");
        s.SetInt("a", 2);
        s.FlushInBackground();
    }  // the store goes with a write under way: it finishes first
    EXPECT_EQ(StoredSettings(blocked, log).GetInt("a"), 2);
}

TEST_F(StoredSettingsTest, CreatesTheDataFolderOnDemand) {
    // Neither level exists yet, so saving has to create the parent folder as well as the last one.
    StoredSettings s(dir / "nested" / "data", log);
    s.SetString("OnceOnly", "true");
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(StoredSettings(dir / "nested" / "data", log).GetString("OnceOnly"), "true");
}

TEST_F(StoredSettingsTest, ListsEntriesForTheStateDump) {
    StoredSettings s(dir.path(), log);
    s.SetInt("rateCounter", 30000);
    s.SetString("canRate", "NO");
    // Entries come out sorted by key and not in the order they were set; ForEach below walks them
    // the same way.
    EXPECT_EQ(s.ToJsonText(), R"({"canRate":"NO","rateCounter":30000})");
    std::vector<std::string> seen;
    s.ForEach([&](const std::string& k, const StoredSettings::Value& v) {
        seen.push_back(k + "=" +
                       (std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : std::get<std::string>(v)));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"canRate=NO", "rateCounter=30000"}));
}

// ---- The backup ---------------------------------------------------------------------------

struct BackupStartCase {
    const char* name;
    const char* file;    // what settings.json holds; null: no file
    const char* backup;  // what settings.json.prev holds; null: none
    int spins;           // "allowedSpins" after the load; -1: the store is empty
    // Whether each file is expected to be moved to its .bad name by the load.
    bool fileAside, backupAside;
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure; without it the
// struct would show as raw bytes.
void PrintTo(const BackupStartCase& c, std::ostream* os) { *os << c.name; }

class SettingsBackupAtStart : public StoredSettingsTest, public ::testing::WithParamInterface<BackupStartCase> {};

TEST_P(SettingsBackupAtStart, TakesTheFirstCopyThatReads) {
    const BackupStartCase& c = GetParam();
    if (c.file) test::WriteFile(File(), c.file);
    if (c.backup) test::WriteFile(Backup(), c.backup);
    StoredSettings s(dir.path(), log);
    // The backup supplied the values if something was loaded and the main file was absent or set
    // aside. For MissingFileGoodBackup, 4 >= 0 and no file give true; with neither file, -1 gives
    // false.
    const bool fromBackup = c.spins >= 0 && (!c.file || c.fileAside);
    EXPECT_EQ(s.GetInt("allowedSpins", -1), c.spins);
    EXPECT_EQ(s.StartedEmpty(), c.spins < 0);
    EXPECT_EQ(s.FromBackup(), fromBackup);
    EXPECT_EQ(std::filesystem::exists(dir / "settings.json.bad"), c.fileAside);
    // A damaged backup is moved only if the load had to turn to it. Beside a good file it stays in
    // place until a flush overwrites it.
    EXPECT_EQ(std::filesystem::exists(dir / "settings.json.prev.bad"), c.backupAside);
    if (c.fileAside) {
        EXPECT_EQ(test::ReadFile(dir / "settings.json.bad"), c.file) << "kept aside as it was";
    }
    if (c.backupAside) {
        EXPECT_EQ(test::ReadFile(dir / "settings.json.prev.bad"), c.backup);
    }
    EXPECT_EQ(log.Contains("Stored settings came from the previous save \"" + Backup().string() + "\": \"" +
                           File().string() + "\" was missing or damaged"),
              fromBackup);
    EXPECT_EQ(HasError(), c.fileAside || c.backupAside);
    if (!c.file && !c.backup) {
        EXPECT_TRUE(log.Entries().empty()) << "a first start says nothing";
    }

    // What goes to disk next is the store's own text in both places, never a damaged file's bytes.
    s.SetInt("CoinsDown", 1);
    ASSERT_TRUE(s.FlushWithBackup());
    EXPECT_EQ(test::ReadFile(Backup()), test::ReadFile(File()));
    // The loaded value must survive the rewrite. After an empty start the key is absent from the
    // file, so value() gives -1, which is also what the case holds.
    EXPECT_EQ(nlohmann::json::parse(test::ReadFile(File())).value("allowedSpins", -1), c.spins);
}

// Where both copies have a value, the main file says 5 and the backup 4, so the number alone tells
// which one was read.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBackupAtStart,
    ::testing::Values(
        BackupStartCase{"DamagedFileGoodBackup", "{\"allowedSpins\": 5,", "{\"allowedSpins\": 4}", 4, true, false},
        BackupStartCase{"BothDamaged", "{\"allowedSpins\"", "[4]", -1, true, true},
        BackupStartCase{"MissingFileGoodBackup", nullptr, "{\"allowedSpins\": 4}", 4, false, false},
        BackupStartCase{"MissingFileDamagedBackup", nullptr, "\xFF", -1, false, true},
        BackupStartCase{"GoodFileIsTakenOverItsBackup", "{\"allowedSpins\": 5}", "{\"allowedSpins\": 4}", 5, false,
                        false},
        BackupStartCase{"GoodFileDamagedBackupIsLeftToBeReplaced", "{\"allowedSpins\": 5}", "{", 5, false, false},
        BackupStartCase{"NeitherFile", nullptr, nullptr, -1, false, false}),
    [](const ::testing::TestParamInfo<BackupStartCase>& info) { return std::string(info.param.name); });

TEST_F(StoredSettingsTest, TheBackupFollowsOnceAMinuteAtMostButAtOnceForAMark) {
    Clock clock;
    StoredSettings s(dir.path(), log, &clock);
    // Names the keys whose changes can't wait for the backup's minute; a change to any other key
    // can.
    s.KeepCurrentInBackup({"allowedSpins"});
    // BeginFrame takes a step, so this turns a moment into the distance from now: at(60) after
    // at(30) passes 30 seconds. Times must therefore rise through the test.
    auto at = [&](double t) { clock.BeginFrame(t - clock.Time()); };
    // Gives -1 for a key the backup lacks, and throws if there is no backup file to parse.
    auto backupHolds = [&](const char* key) { return nlohmann::json::parse(test::ReadFile(Backup())).value(key, -1); };
    s.SetInt("CoinsDown", 1);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(backupHolds("CoinsDown"), 1) << "the first write of a run refreshes it";
    at(30);
    s.SetInt("CoinsDown", 2);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(backupHolds("CoinsDown"), 1) << "half a minute later the file is written alone";
    // The backup is written whole, so the CoinsDown of 2 that was held back goes along. This also
    // restarts the minute: the next refresh is due at 30 + 60 = 90.
    s.SetInt("allowedSpins", 3);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(backupHolds("allowedSpins"), 3) << "a mark goes to the backup with its write";
    EXPECT_EQ(backupHolds("CoinsDown"), 2);
    at(60);
    s.SetInt("CoinsDown", 3);
    s.FlushInBackground();
    // 89 - 30 = 59 seconds since the last refresh, one short.
    at(89);
    s.FlushInBackground();  // nothing changed, and the backup's minute is not up
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(backupHolds("CoinsDown"), 2);
    at(90);
    s.FlushInBackground();  // nothing changed since, but the backup is a write behind: it follows
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(backupHolds("CoinsDown"), 3);
    EXPECT_EQ(test::ReadFile(Backup()), test::ReadFile(File()));
    // Ten seconds after the refresh at 90, so only the main file takes the 4.
    at(100);
    s.SetInt("CoinsDown", 4);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(backupHolds("CoinsDown"), 3);
    // The store is already clean here, yet the call must still write, because the backup lags
    // behind the file.
    ASSERT_TRUE(s.FlushWithBackup()) << "a pause or a quit brings it level";
    EXPECT_EQ(test::ReadFile(Backup()), test::ReadFile(File()));
    EXPECT_FALSE(HasError());
}

TEST_F(StoredSettingsTest, ABackupThatCannotBeWrittenIsAWarningAndTheFileIsStillSaved) {
    StoredSettings s(dir.path(), log);
    std::filesystem::create_directories(Backup() / "in the way");  // no file can be renamed over it
    s.SetInt("allowedSpins", 2);
    // The result speaks for the main file alone; failing to refresh the backup doesn't turn it
    // false.
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(StoredSettings(dir.path(), log).GetInt("allowedSpins"), 2);
    EXPECT_FALSE(HasError());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    // rfind with position 0 can match only at the very start, so this is a prefix test that leaves
    // room for more text after the path.
    EXPECT_EQ(
        log.Entries()[0].text.rfind("Stored settings' backup not saved: cannot write \"" + Backup().string() + "\"", 0),
        0u)
        << log.Entries()[0].text;
}

}  // namespace
}  // namespace bt
