// Stored settings: typed getters with defaults, batched writes, the file round trip and a
// damaged file kept aside.
#include "engine/platform/StoredSettings.h"

#include <climits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    Log log;
    std::filesystem::path File() const { return dir / "settings.json"; }
    bool HasError() const {
        for (const auto& e : log.Entries())
            if (e.level == LogLevel::Error) return true;
        return false;
    }
};

TEST_F(StoredSettingsTest, ValuesSurviveANewInstance) {
    const std::string keys[] = {"rateCounter",
                                "",
                                "with \"quotes\"",
                                "new\nline",
                                "tab\tand\\slash",
                                "Русский ключ",
                                "emoji \xF0\x9F\xAA\x99",
                                std::string("nul\0inside", 10)};
    const int numbers[] = {INT_MAX, INT_MIN, 0, -1, 30000, -30000, 1, 42};
    static_assert(std::size(numbers) == std::size(keys));
    {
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
        EXPECT_EQ(again.GetInt("int " + keys[i], 7), numbers[i]) << keys[i];
    }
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
    EXPECT_EQ(s.GetString("text", "d"), "d");
}

TEST_F(StoredSettingsTest, WritesOnlyOnFlushAndOnlyWhenChanged) {
    StoredSettings s(dir.path(), log);
    s.SetInt("CoinsDown", 1);
    EXPECT_FALSE(std::filesystem::exists(File())) << "setters only mark the store dirty";
    ASSERT_TRUE(s.Flush());
    ASSERT_TRUE(std::filesystem::exists(File()));
    std::filesystem::remove(File());
    s.SetInt("CoinsDown", 1);  // the same value again
    EXPECT_TRUE(s.Flush());
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing changed, nothing written";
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
        s.Flush();
        s.DeleteAll();
        EXPECT_FALSE(s.HasKey("a"));
        s.Flush();
    }
    EXPECT_TRUE(StoredSettings(dir.path(), log).Entries().empty());
}

TEST_F(StoredSettingsTest, DamagedFilesAreKeptAsideEachUnderItsOwnName) {
    const std::string damaged[] = {"{\"a\": 1", "[1, 2]", "", "\"text\"", "{\"a\": 1} trailing", "\xFF\xFE{}"};
    const char* aside[] = {"settings.json.bad",   "settings.json.2.bad", "settings.json.3.bad",
                           "settings.json.4.bad", "settings.json.5.bad", "settings.json.6.bad"};
    for (size_t i = 0; i < std::size(damaged); ++i) {
        const std::string& content = damaged[i];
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
        std::filesystem::remove(File());
    }
    for (size_t i = 0; i < std::size(damaged); ++i)
        EXPECT_EQ(test::ReadFile(dir / aside[i]), damaged[i]) << "no copy kept aside is replaced by a later one";
}

// The JSON library gives up on a whole document at a number a double cannot hold.
TEST_F(StoredSettingsTest, ANumberTooLargeForADoubleCostsOnlyItsEntry) {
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
    for (const auto& e : log.Entries()) named += e.text.find("1e999") != std::string::npos;
    EXPECT_EQ(named, 1) << "a warning names the number";
}

TEST_F(StoredSettingsTest, EntriesOfOtherTypesAreSkippedWithAWarning) {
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
    auto blocked = dir / "blocked";
    test::WriteFile(blocked, "a file where the data folder should be");
    StoredSettings s(blocked, log);
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(s.Flush());
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(HasError());
}

TEST_F(StoredSettingsTest, BackgroundFlushesWriteInOrderAndKeepChangesMadeMeanwhile) {
    StoredSettings s(dir.path(), log);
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
        EXPECT_FALSE(s.Dirty());
        s.FlushInBackground();  // collects the failure and tries again
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(HasError());
        std::filesystem::remove(blocked);
        s.FlushInBackground();  // the second failure is not logged again; the third try succeeds
        EXPECT_TRUE(s.Flush());
        EXPECT_EQ(log.Entries().size(), 2u);
        EXPECT_EQ(log.Entries().back().text,
                  "Stored settings saved again to \"" + (blocked / "settings.json").string() + "\"");
        s.SetInt("a", 2);
        s.FlushInBackground();
    }  // the store goes with a write under way: it finishes first
    EXPECT_EQ(StoredSettings(blocked, log).GetInt("a"), 2);
}

TEST_F(StoredSettingsTest, CreatesTheDataFolderOnDemand) {
    StoredSettings s(dir / "nested" / "data", log);
    s.SetString("OnceOnly", "true");
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(StoredSettings(dir / "nested" / "data", log).GetString("OnceOnly"), "true");
}

TEST_F(StoredSettingsTest, ListsEntriesForTheStateDump) {
    StoredSettings s(dir.path(), log);
    s.SetInt("rateCounter", 30000);
    s.SetString("canRate", "NO");
    EXPECT_EQ(s.ToJsonText(), R"({"canRate":"NO","rateCounter":30000})");
    std::vector<std::string> seen;
    s.ForEach([&](const std::string& k, const StoredSettings::Value& v) {
        seen.push_back(k + "=" +
                       (std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : std::get<std::string>(v)));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"canRate=NO", "rateCounter=30000"}));
}

}  // namespace
}  // namespace bt
