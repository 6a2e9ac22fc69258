// config.json: written from the shipped defaults at first start, read with the defaults behind
// it, kept aside when damaged; its values never reach the log.
#include "engine/platform/ConfigFile.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

// Each test puts a defaults file and, where needed, a config file in a temporary folder, then
// builds a ConfigFile, whose constructor does the reading, the writing and the moving aside. What
// follows is checked from three sides: the files on disk, the values Get returns and the log.
// Marker words planted in the values show whether any content leaked into a log line. The last
// test calls the text parser directly, without files.
const char* const kDefaults = "{\n  \"link\": \"https://example.com/game\",\n  \"secret\": \"S3cr3tK3yValue\"\n}\n";

// The data folder is created but config.json is not, so a test that writes no file of its own sees
// a first start.
class Config : public ::testing::Test {
protected:
    test::TempDir dir;
    Log log;
    std::filesystem::path Defaults() const { return dir / "defaults.json"; }
    std::filesystem::path File() const { return dir / "data" / "config.json"; }
    void SetUp() override {
        test::WriteFile(Defaults(), kDefaults);
        std::filesystem::create_directories(dir / "data");
    }
    // Searches the text of each entry, so it can prove both that something was said and that a
    // marker word was not.
    bool LogHolds(const std::string& part) const {
        for (const auto& e : log.Entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Config, FirstStartWritesTheDefaults) {
    ConfigFile config(dir / "data", Defaults(), log);
    // Compared byte for byte: the defaults arrive with their own line breaks and spacing, not
    // written out anew from parsed values.
    EXPECT_EQ(test::ReadFile(File()), kDefaults);
    EXPECT_EQ(config.Get("secret"), "S3cr3tK3yValue");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Config, TheFileWinsAndMissingKeysTakeTheDefault) {
    // Covers the three ways keys can meet: "link" is in both files and the config wins, "secret"
    // is just in the defaults, and "extra" is just in the config.
    const std::string mine = "{\"link\": \"market://details?id=mine\", \"extra\": \"x\"}";
    test::WriteFile(File(), mine);
    ConfigFile config(dir / "data", Defaults(), log);
    EXPECT_EQ(config.Get("link"), "market://details?id=mine");
    EXPECT_EQ(config.Get("secret"), "S3cr3tK3yValue");
    EXPECT_EQ(config.Get("extra"), "x");
    EXPECT_EQ(test::ReadFile(File()), mine) << "a good file is never rewritten";
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Config, AnUnknownKeyIsEmptyAndLoggedOnce) {
    ConfigFile config(dir / "data", Defaults(), log);
    // Has asks without logging; the single entry expected below comes from the two Get calls.
    EXPECT_FALSE(config.Has("nothing"));
    EXPECT_EQ(config.Get("nothing"), "");
    EXPECT_EQ(config.Get("nothing"), "");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].text.find("\"nothing\""), std::string::npos);
}

// One way to damage the file: the name becomes the end of the test's name, so it must hold letters
// and digits only, and "says" is the reason the log must give.
struct Damage {
    const char* name;
    const char* text;
    const char* says;
};

// Adds the parameter to the existing fixture, so the damage tests share its folders and log
// search.
class DamagedConfig : public Config, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedConfig, IsKeptAsideAndTheDefaultsServe) {
    const Damage& d = GetParam();
    test::WriteFile(File(), d.text);
    ConfigFile config(dir / "data", Defaults(), log);
    // The damaged bytes are kept exactly as they were, so the player's own values can still be
    // recovered from the copy.
    EXPECT_EQ(test::ReadFile(dir / "data" / "config.json.bad"), d.text);
    EXPECT_EQ(test::ReadFile(File()), kDefaults) << "written afresh";
    // One bad value condemns the whole file: this holds for the rows that damage "secret" as well
    // as for those that damage "link".
    EXPECT_EQ(config.Get("link"), "https://example.com/game");
    ASSERT_FALSE(log.Entries().empty());
    // The first entry must name both the file and the reason; entries after it may report the move
    // aside.
    const std::string& first = log.Entries()[0].text;
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_NE(first.find(File().string()), std::string::npos) << first;
    EXPECT_NE(first.find(d.says), std::string::npos) << first;
    EXPECT_FALSE(LogHolds("Leak")) << "nothing of the file's content is logged";
    EXPECT_FALSE(LogHolds("S3cr3t"));
}

// Byte positions count from 1: in {"secret": Leak123} the opening brace is byte 1, the colon byte
// 10 and the L byte 12, where parsing stops. Valid JSON of the wrong shape is reported by key or
// top level instead of by position.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedConfig,
    ::testing::Values(Damage{"Empty", "", "not valid JSON (at byte 1)"},
                      Damage{"CutShort", "{\"link\": \"https://Leak.example/id=12345", "not valid JSON (at byte"},
                      Damage{"BadLiteral", "{\"secret\": Leak123}", "not valid JSON (at byte 12)"},
                      Damage{"NotAnObject", "[\"Leak\"]", "the top level is not a JSON object"},
                      Damage{"NumberValue", "{\"link\": 12345}", "the value of \"link\" is not a text"},
                      Damage{"NestedValue", "{\"secret\": {\"v\": \"Leak\"}}", "the value of \"secret\" is not a text"},
                      Damage{"BadUtf8", "{\"link\": \"Leak\xff\"}", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Config, WithoutDefaultsTheFileAloneServes) {
    std::filesystem::remove(Defaults());
    ConfigFile none(dir / "data", Defaults(), log);
    // The defaults are the source for a new file, so without them none is created and the missing
    // defaults are logged.
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing to write";
    EXPECT_TRUE(LogHolds("Config defaults"));
    test::WriteFile(File(), "{\"link\": \"https://example.com/own\"}");
    log.Clear();
    // A second object is needed because the file is read at construction; the first one does not
    // pick up the new text.
    ConfigFile own(dir / "data", Defaults(), log);
    EXPECT_EQ(own.Get("link"), "https://example.com/own");
    EXPECT_EQ(own.Get("secret"), "");
}

TEST_F(Config, DamagedDefaultsAreNamedNotQuoted) {
    // The comma before the closing brace makes this invalid JSON, although the secret before it is
    // well formed and could have been quoted in the message.
    test::WriteFile(Defaults(), "{\"secret\": \"S3cr3tK3yValue\",}");
    ConfigFile config(dir / "data", Defaults(), log);
    EXPECT_TRUE(LogHolds(Defaults().string()));
    EXPECT_FALSE(LogHolds("S3cr3t"));
    // Damaged defaults are not copied into the player's folder.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST(ConfigText, OnlyAFlatObjectOfTexts) {
    std::string error;
    auto ok = ParseConfigText("{\"a\": \"1\", \"b\": \"\"}", &error);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->size(), 2u);
    EXPECT_EQ(ok->at("b"), "");
    // Valid JSON is not enough: a top level other than an object, or a value that is not a text,
    // is refused with a reason.
    for (const char* bad : {"", "null", "\"text\"", "{\"a\": true}", "{\"a\": null}", "{\"a\": [\"x\"]}"}) {
        error.clear();
        EXPECT_FALSE(ParseConfigText(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace bt
