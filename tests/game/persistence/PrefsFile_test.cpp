// The preferences line: escaping, floats in either culture, entries that cannot be read, the
// store's change flag and file writes, and the key texts.
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/persistence/MyPlayerPrefs.h"
#include "game/persistence/SharedPreferences.h"
#include "support/TestSupport.h"

namespace bt::game {
namespace {

using namespace prefs_text;

// Text is checked in both directions first, line to PrefTable and back, with what cannot be read
// going to a Log and an Unread list. The store tests then run MyPlayerPrefs against a real file in
// a temporary folder, where a change flag decides whether Flush writes. That store is static and
// shared by the whole process, so its fixture binds it before each test and unbinds it afterwards.
// Bind does not read the file; the first access does, which is why tests can write the file after
// binding and still see its contents.
TEST(PrefsLine, WorkedExampleBothOrders) {
    PrefTable table{{"mute", false}, {"level", int32_t{3}}};
    // The level entry comes out first although mute was listed first: output order does not follow
    // the order of insertion.
    EXPECT_EQ(Serialize(table), "level : 3 : System.Int32 ; mute : False : System.Boolean");
    for (const char* line : {"mute : False : System.Boolean ; level : 3 : System.Int32\n",
                             "level : 3 : System.Int32 ; mute : False : System.Boolean\n"}) {
        Log log;
        PrefTable read = Deserialize(line, &log);
        EXPECT_EQ(read, table) << line;
        EXPECT_TRUE(log.Entries().empty()) << line;
    }
    EXPECT_EQ(Serialize({{"k", std::string("a:b")}}), "k : a\\:b : System.String");
}

// The texts are built from the separators, the escape character and blanks at either end, since
// these are what splitting or trimming could damage.
TEST(PrefsLine, EscapingSurvivesEveryAwkwardText) {
    const std::string texts[] = {"",    ":",    ";",     " : ",    " ; ",  "\\",        "\\:",       "\\;",
                                 "a\\", "a\\ ", " lead", "trail ", "::;;", "a : b ; c", "Русский ∞", "\\\\:x"};
    PrefTable table;
    int i = 0;
    for (const auto& t : texts) {
        EXPECT_EQ(DeEscapeNonSeperators(EscapeNonSeperators(t)), t);
        // Each text serves as a value and, below, as a key. The running number keeps the first
        // kind of key unique, since emplace silently drops a duplicate: the empty text gives
        // "key0" holding "" and then "" holding 1.
        table.emplace("key" + t + std::to_string(i++), t);
        table.emplace(t, int32_t{i});
    }
    Log log;
    EXPECT_EQ(Deserialize(Serialize(table) + "\n", &log), table);
    // A round trip that restores the table but logs a complaint still fails.
    EXPECT_TRUE(log.Entries().empty());
}

// Used in both directions: the text expected from formatting a value, and the value expected from
// reading a text.
struct FloatText {
    float value;
    const char* text;
};

// Seven significant digits decide the form: 1234567 fits and is written out, while 12345678 is
// rounded to 1.234568E+07. Small values switch to an exponent between 0.0001 and 0.00001.
TEST(PrefsLine, FloatsAreWrittenWithSevenDigitsAndAPoint) {
    const FloatText cases[] = {{0.0f, "0"},
                               {1.5f, "1.5"},
                               {-2.25f, "-2.25"},
                               {1e7f, "1E+07"},
                               {1234567.0f, "1234567"},
                               {12345678.0f, "1.234568E+07"},
                               {0.0001f, "0.0001"},
                               {0.00001f, "1E-05"},
                               {3.14159265f, "3.141593"},
                               {std::numeric_limits<float>::infinity(), "Infinity"},
                               {-std::numeric_limits<float>::infinity(), "-Infinity"},
                               {std::numeric_limits<float>::quiet_NaN(), "NaN"}};
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text);
}

// Point and comma both mark decimals, but only one mark may occur, so 1,5,0 is refused rather than
// taken as grouped digits. A value too small for a float reads as 0, whereas one too large is
// refused.
TEST(PrefsLine, FloatsReadInEitherCulture) {
    const FloatText good[] = {{1.5f, "1.5"},
                              {1.5f, "1,5"},
                              {-2.25f, " -2,25 "},
                              {1e7f, "1E+07"},
                              {1.5e-5f, "1,5E-05"},
                              {3.0f, "+3"},
                              {0.5f, ".5"},
                              {0.0f, "1e-999"},
                              {std::numeric_limits<float>::infinity(), "Infinity"},
                              {std::numeric_limits<float>::infinity(), "\xE2\x88\x9E"},
                              {-std::numeric_limits<float>::infinity(), "-Infinity"}};
    for (const auto& c : good) {
        auto v = ParseFloat(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
    // NaN is unequal even to itself, so it cannot join the table above. The fallback 0 makes a
    // refused text fail this check.
    EXPECT_TRUE(std::isnan(ParseFloat("NaN").value_or(0)));
    // The special values have one spelling each: "nan" and "inf" are refused although "NaN" and
    // "Infinity" are read.
    for (const char* bad : {"", " ", "abc", "1.2.3", "1,5,0", "1e", "1e+", "--1", "1 2", "1e999", "0x10", "nan", "inf"})
        EXPECT_FALSE(ParseFloat(bad)) << bad;
}

// One line of text with the table it must give and the complete messages it must log.
struct LineCase {
    const char* name;
    std::string text;
    PrefTable expected;
    std::vector<std::string> logged;  // in order
};

// A bad entry costs only itself, and reading goes on with the next. Fields are counted after
// splitting at a colon with a blank on both sides, so "b : 2 :" has two, and the empty piece after
// a trailing separator has one. Four fields are logged yet still read. The integer pair straddles
// the 32-bit range: 2147483648 is one too large, -2147483648 just fits.
TEST(PrefsLine, EntriesThatCannotBeReadAreSkipped) {
    const std::string bom = "\xEF\xBB\xBF";
    const LineCase cases[] = {
        {"empty file", "", {}, {}},
        {"empty line", "\n", {}, {}},
        {"no line end", "mute : True : System.Boolean", {{"mute", true}}, {}},
        {"two fields", "mute : True", {}, {"PlayerPrefs::Deserialize() parameterContent has 2 elements"}},
        {"one field", "mute", {}, {"PlayerPrefs::Deserialize() parameterContent has 1 elements"}},
        {"cut off after a separator",
         "a : 1 : System.Int32 ; ",
         {{"a", int32_t{1}}},
         {"PlayerPrefs::Deserialize() parameterContent has 1 elements"}},
        {"cut off inside an entry",
         "a : 1 : System.Int32 ; b : 2 :",
         {{"a", int32_t{1}}},
         {"PlayerPrefs::Deserialize() parameterContent has 2 elements"}},
        {"unknown type",
         "a : 1 : System.Int64 ; b : 2 : System.Int32",
         {{"b", int32_t{2}}},
         {"Unsupported type: System.Int64"}},
        {"four fields kept from the first three",
         "a : 1 : System.Int32 : extra",
         {{"a", int32_t{1}}},
         {"PlayerPrefs::Deserialize() parameterContent has 4 elements"}},
        {"integer that is not one",
         "a : x : System.Int32",
         {},
         {"PlayerPrefs::Deserialize() value \"x\" is not a System.Int32; entry skipped"}},
        {"integer past 32 bits",
         "a : 2147483648 : System.Int32 ; b : -2147483648 : System.Int32",
         {{"b", int32_t{-2147483647 - 1}}},
         {"PlayerPrefs::Deserialize() value \"2147483648\" is not a System.Int32; entry skipped"}},
        {"bool that is not one",
         "a : yes : System.Boolean",
         {},
         {"PlayerPrefs::Deserialize() value \"yes\" is not a System.Boolean; entry skipped"}},
        {"bool in any case with blanks", "a :  tRUE  : System.Boolean", {{"a", true}}, {}},
        {"comma float", "f : 1,5 : System.Single", {{"f", 1.5f}}, {}},
        {"duplicate key, the later wins",
         "a : 1 : System.Int32 ; a : 2 : System.Int32",
         {{"a", int32_t{2}}},
         {"PlayerPrefs::Deserialize() key \"a\" occurs twice; the later entry is kept"}},
        {"byte order mark and CRLF", bom + "a : 1 : System.Int32\r\n", {{"a", int32_t{1}}}, {}},
        {"only the first line", "a : 1 : System.Int32\nb : 2 : System.Int32\n", {{"a", int32_t{1}}}, {}},
        {"escaped key and value", "k\\:x : v\\;w : System.String", {{"k:x", std::string("v;w")}}, {}},
        {"empty value", "k :  : System.String", {{"k", std::string()}}, {}},
    };
    for (const auto& c : cases) {
        Log log;
        EXPECT_EQ(Deserialize(c.text, &log), c.expected) << c.name;
        std::vector<std::string> logged;
        for (const auto& e : log.Entries()) logged.push_back(e.text);
        // Comparing whole lists catches an extra or reordered message, not just a missing one.
        EXPECT_EQ(logged, c.logged) << c.name;
    }
}

// What could not be read is listed, so that a caller can tell a missing key from a damaged one.
TEST(PrefsLine, EntriesThatCannotBeReadAreListed) {
    // An entry with a key is listed with its raw value text; one that has no second field is only
    // counted, as its single field cannot be told to be a key.
    struct Case {
        const char* text;
        std::map<std::string, std::string, std::less<>> values;
        int keyless;
    };
    // The last entry for a key decides whether it is listed: a readable one clears an earlier
    // failure, and an unreadable one lists the key even after a good value. Keys are listed
    // unescaped, so b\:c appears as b:c.
    const Case cases[] = {
        {"a : 1 : System.Int32 ; ", {}, 0},  // an empty piece holds nothing
        {"a : x : System.Int32 ; b\\:c : 2 : System.Int64", {{"a", "x"}, {"b:c", "2"}}, 0},
        {"a : 2 ; junk ; b : 1 : System.Int32", {{"a", "2"}}, 1},
        {"a : x : System.Int32 ; a : 3 : System.Int32", {}, 0},  // the later, readable entry wins
        {"a : 3 : System.Int32 ; a : x : System.Int32", {{"a", "x"}}, 0},
    };
    for (const auto& c : cases) {
        Log log;
        Unread unread;
        Deserialize(c.text, &log, &unread);
        EXPECT_EQ(unread.values, c.values) << c.text;
        EXPECT_EQ(unread.keyless, c.keyless) << c.text;
        EXPECT_EQ(unread.empty(), c.values.empty() && c.keyless == 0) << c.text;
    }
}

// ---- The store ------------------------------------------------------------------------

class PrefsStore : public ::testing::Test {
protected:
    // Binding happens before the test writes its file, which works because loading waits for the
    // first access.
    void SetUp() override { MyPlayerPrefs::Bind(dir.path(), &log); }
    // The static store outlives the fixture, so it must let go of the log and folder before these
    // members are destroyed.
    void TearDown() override { MyPlayerPrefs::Bind({}, nullptr); }
    std::filesystem::path File() const { return dir / "PlayerPrefs.txt"; }
    test::TempDir dir;
    Log log;
};

// Without a default, a getter for an absent key returns zero, false or an empty optional and
// enters nothing, so the table stays unchanged. Flush then reports success without creating a
// file.
TEST_F(PrefsStore, NoFileIsAnEmptyTable) {
    EXPECT_FALSE(MyPlayerPrefs::HasKey("mute"));
    EXPECT_EQ(MyPlayerPrefs::GetInt("coin_count"), 0);
    EXPECT_FALSE(MyPlayerPrefs::GetBool("mute"));
    EXPECT_EQ(MyPlayerPrefs::GetFloat("coin0_posx"), 0.0f);
    EXPECT_FALSE(MyPlayerPrefs::GetString("level"));
    EXPECT_FALSE(MyPlayerPrefs::hashTableChanged());
    EXPECT_TRUE(MyPlayerPrefs::Flush());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

// Passing a default has a side effect: the absent key is added with that value and counts as a
// change. A later default of 9 is ignored because 5 is already stored.
TEST_F(PrefsStore, DefaultIsEnteredAndWritten) {
    EXPECT_EQ(MyPlayerPrefs::GetInt("x", 5), 5);
    EXPECT_TRUE(MyPlayerPrefs::HasKey("x"));
    EXPECT_EQ(MyPlayerPrefs::GetInt("x"), 5);
    EXPECT_EQ(MyPlayerPrefs::GetInt("x", 9), 5);
    ASSERT_TRUE(MyPlayerPrefs::Flush());
    EXPECT_EQ(test::ReadFile(File()), "x : 5 : System.Int32\n");
}

TEST_F(PrefsStore, OnlyAChangeMakesFlushWrite) {
    test::WriteFile(File(), "a : 1 : System.Int32 ; b : True : System.Boolean\n");
    // This first access loads the file, so the deletions act on real entries.
    MyPlayerPrefs::DeleteKey("a");
    MyPlayerPrefs::DeleteAll();
    EXPECT_FALSE(MyPlayerPrefs::hashTableChanged());
    // With the old file gone, its reappearance would be the proof that Flush wrote.
    std::filesystem::remove(File());
    EXPECT_TRUE(MyPlayerPrefs::Flush());
    EXPECT_FALSE(std::filesystem::exists(File())) << "deleting is not a change";

    MyPlayerPrefs::SetString("s", "a:b;c");
    ASSERT_TRUE(MyPlayerPrefs::Flush());
    EXPECT_EQ(test::ReadFile(File()), "s : a\\:b\\;c : System.String\n");
    // Nothing changes between the two flushes, so a file that returns shows that writing does not
    // clear the change flag.
    std::filesystem::remove(File());
    ASSERT_TRUE(MyPlayerPrefs::Flush());
    EXPECT_TRUE(std::filesystem::exists(File())) << "once changed, every flush rewrites";
}

// GetString turns a value of another type into text, using the written form: 0,25 is read as a
// float and comes back as 0.25. The other getters treat a type mismatch like an absent value and
// return the default, but unlike for an absent key they do not enter it.
TEST_F(PrefsStore, TypedGettersDoNotConvert) {
    test::WriteFile(File(), "n : 42 : System.Int32 ; b : True : System.Boolean ; f : 0,25 : System.Single\n");
    EXPECT_EQ(MyPlayerPrefs::GetString("n"), "42");
    EXPECT_EQ(MyPlayerPrefs::GetString("b"), "True");
    EXPECT_EQ(MyPlayerPrefs::GetString("f"), "0.25");
    EXPECT_FALSE(MyPlayerPrefs::GetBool("n"));
    EXPECT_EQ(MyPlayerPrefs::GetInt("b", 7), 7);
    EXPECT_EQ(MyPlayerPrefs::GetFloat("f"), 0.25f);
    EXPECT_EQ(MyPlayerPrefs::GetInt("f"), 0);
    EXPECT_FALSE(MyPlayerPrefs::hashTableChanged()) << "a key of another type is not replaced by the default";
}

TEST_F(PrefsStore, ValuesSurviveAFlushAndANewBind) {
    MyPlayerPrefs::SetString("colon:key", "semi;value : with \\ separators ; ");
    // Written as a subtraction because the literal 2147483648 does not fit an int before the minus
    // sign is applied.
    MyPlayerPrefs::SetInt("neg", -2147483647 - 1);
    MyPlayerPrefs::SetFloat("f", -0.125f);
    MyPlayerPrefs::SetBool("on", true);
    // A copy, so that the comparison after the new bind is not the store's table against itself.
    PrefTable before = MyPlayerPrefs::Table();
    ASSERT_TRUE(MyPlayerPrefs::Flush());
    // Binding the same folder again drops the table in memory and forces a fresh read of the file.
    MyPlayerPrefs::Bind(dir.path(), &log);
    EXPECT_EQ(MyPlayerPrefs::Table(), before);
    EXPECT_TRUE(log.Entries().empty());
}

// Damage inside a line and failure to read the file are reported separately: the first fills
// UnreadEntries and leaves LoadError empty, the second sets LoadError with the path in its text.
TEST_F(PrefsStore, WhatLoadingCouldNotReadIsKept) {
    test::WriteFile(File(), "coin_count : 2x : System.Int32 ; level : 3 : System.Int32\n");
    EXPECT_FALSE(MyPlayerPrefs::HasKey("coin_count"));
    EXPECT_EQ(MyPlayerPrefs::UnreadEntries().values.at("coin_count"), "2x");
    EXPECT_FALSE(MyPlayerPrefs::LoadError());
    std::filesystem::remove(File());
    // A folder under the file's name exists but cannot be read as a file, which provokes the error
    // without relying on permissions.
    std::filesystem::create_directory(File());
    MyPlayerPrefs::Bind(dir.path(), &log);
    ASSERT_TRUE(MyPlayerPrefs::LoadError());
    EXPECT_NE(MyPlayerPrefs::LoadError()->find(File().string()), std::string::npos);
    EXPECT_TRUE(MyPlayerPrefs::UnreadEntries().empty()) << "a new bind forgets the last file";
}

// An entry whose type name is none of the four is a key without a value; one whose value does not
// read as its type is no key at all.
TEST_F(PrefsStore, AKeyOfAnUnknownTypeIsThereWithoutAValue) {
    // One entry of each kind: unknown type, known type with an unreadable value, and a good one
    // that shows the rest still loads.
    test::WriteFile(File(), "a : 1 : System.Int64 ; b : x : System.Int32 ; c : 2 : System.Int32\n");
    EXPECT_TRUE(MyPlayerPrefs::HasKey("a"));
    EXPECT_FALSE(MyPlayerPrefs::HasKey("b"));
    EXPECT_FALSE(MyPlayerPrefs::GetString("a"));
    EXPECT_EQ(MyPlayerPrefs::GetInt("a"), 0);
    EXPECT_TRUE(log.Contains("Unsupported type: System.Int64"));
    EXPECT_FALSE(MyPlayerPrefs::hashTableChanged());

    // A real change is needed before Flush writes at all; the write then leaves a out of the file
    // while the store in memory still knows the key.
    MyPlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(MyPlayerPrefs::Flush());
    EXPECT_EQ(test::ReadFile(File()), "c : 3 : System.Int32\n") << "a key without a value has nothing to write";
    EXPECT_TRUE(MyPlayerPrefs::HasKey("a"));

    MyPlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(MyPlayerPrefs::HasKey("a"));

    // The new bind discards the earlier entries, so a and d both start again as keys without a
    // value.
    test::WriteFile(File(), "a : 1 : Decimal ; d : 1 : Decimal\n");
    MyPlayerPrefs::Bind(dir.path(), &log);
    EXPECT_EQ(MyPlayerPrefs::GetInt("a", 7), 7) << "a default gives the key a value";
    EXPECT_EQ(MyPlayerPrefs::GetInt("a"), 7);
    // By now a has a value from the default. Deleting it must also leave no trace of the valueless
    // key, or HasKey would still find it.
    MyPlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(MyPlayerPrefs::HasKey("a"));
    EXPECT_TRUE(MyPlayerPrefs::HasKey("d"));
    MyPlayerPrefs::DeleteAll();
    EXPECT_FALSE(MyPlayerPrefs::HasKey("d"));
}

// Only an unknown type name puts a key here; a bad value or a missing type does not. A readable
// entry for the same key keeps it out whether it comes before or after.
TEST(PrefsLine, KeysOfAnUnknownTypeAreListedWithoutAValue) {
    struct Case {
        const char* text;
        std::set<std::string, std::less<>> valueless;
    };
    const Case cases[] = {
        {"a : 1 : System.Int64 ; b : x : System.Int32", {"a"}},
        {"k\\:1 : 1 : Decimal", {"k:1"}},
        {"a : 1 : System.Int64 ; a : 2 : System.Int32", {}},  // the later, readable entry wins
        {"a : 2 : System.Int32 ; a : 1 : System.Int64", {}},  // the key has its value already
        {"a : 1", {}},                                        // no type name at all
    };
    for (const auto& c : cases) {
        Log log;
        Unread unread;
        Deserialize(c.text, &log, &unread);
        EXPECT_EQ(unread.valueless, c.valueless) << c.text;
    }
}

// The folders in this path do not exist and Flush does not create them, so opening the file fails.
// The value set first is what makes Flush try to write, and it must still be readable afterwards.
TEST_F(PrefsStore, AFailedFlushWarnsAndKeepsTheTable) {
    MyPlayerPrefs::Bind(dir / "missing" / "folder", &log);
    MyPlayerPrefs::SetInt("a", 1);
    EXPECT_FALSE(MyPlayerPrefs::Flush());
    EXPECT_TRUE(log.Contains("PlayerPrefs::Flush() opening file for writing failed: " +
                             (dir / "missing" / "folder" / "PlayerPrefs.txt").string()));
    EXPECT_EQ(MyPlayerPrefs::GetInt("a"), 1);
}

// These texts tie stored values to their readers, so changing one would leave values saved under
// the old text unfound. The rate counter must have the same text in both registries. Numbers are
// joined without padding, as in coin0_rotw and coin10_posx.
TEST(PrefKeyRegistry, KeyTexts) {
    EXPECT_EQ(SharedPreferences::UVEnabled, "UAEnabled");
    EXPECT_EQ(SharedPreferences::rateCounter, SettingKeys::rateCounter);
    EXPECT_EQ(PrefKeys::Coin(10, PrefKeys::posx), "coin10_posx");
    EXPECT_EQ(PrefKeys::Coin(12, PrefKeys::prizetype), "coin12_prizetype");
    EXPECT_EQ(PrefKeys::Coin(0, PrefKeys::rotw), "coin0_rotw");
    EXPECT_EQ(PrefKeys::Prize(9, 3), "prize9_3");
}

}  // namespace
}  // namespace bt::game
