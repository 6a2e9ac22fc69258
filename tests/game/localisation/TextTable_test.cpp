// The screens' texts by key: the device's language with English behind it, a missing key shown
// as itself and logged once, a malformed table survived; and the shipped table's content.
#include "game/localisation/TextTable.h"

#include <set>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "game/localisation/IdentTextLabel.h"
#include "game/localisation/Localisation.h"
#include "tests/game/localisation/LocalisationFixture.h"

namespace bt::test {
namespace {

using game::kEnglish;
using game::kRussian;
using game::TextTable;

// Checks TextTable built straight from a string, then the app's shared table from Texts, then the
// LocalBase.xml in the source tree. Problems surface at two moments: the constructor logs faults
// of the table itself, and Get logs a key it cannot answer. Tests that measure lookups therefore
// clear the log after construction, and tests of loading do not. This sample has twin, blank and
// one-language keys on purpose, and the expected messages quote them, so a change here reaches
// many cases below.
const char* const kTable = R"(<LocalBase>
  <PrizeInfo_English><Item>not a UI text</Item></PrizeInfo_English>
  <Ui_English>
    <!-- a note -->
    <Start.Play>PLAY</Start.Play>
    <Menu.Back>
      BACK
    </Menu.Back>
    <Help.Step1>Line one&#10;line two</Help.Step1>
    <Rate.Yes>YES</Rate.Yes>
    <Rate.Yes>second YES</Rate.Yes>
    <Blank.Everywhere>  </Blank.Everywhere>
  </Ui_English>
  <Ui_Russian>
    <Start.Play>ИГРАТЬ</Start.Play>
    <Only.Russian>ТОЛЬКО</Only.Russian>
    <Rate.Yes>
    </Rate.Yes>
    <Help.Step1/>
    <Blank.Everywhere/>
  </Ui_Russian>
</LocalBase>)";

struct KeyCase {
    const char* name;
    int language;
    const char* key;
    const char* want;
    int errors;  // error lines the lookup adds
};

class Key : public ::testing::TestWithParam<KeyCase> {};

// Checks both halves of an answer: the text returned and the number of log lines it cost.
TEST_P(Key, AnswersInTheLanguageWithEnglishBehind) {
    const KeyCase& c = GetParam();
    Log log;
    TextTable table(kTable, "test table", c.language, log);
    // The sample's twin and blank keys are logged by the constructor; without this they would be
    // counted as lookup errors.
    log.Clear();
    EXPECT_EQ(table.Get(c.key), c.want);
    EXPECT_EQ(log.Entries().size(), static_cast<size_t>(c.errors));
    if (c.errors) {
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        // The key is searched for with its quotes, so a short one such as Item cannot match inside
        // another word.
        EXPECT_NE(log.Entries()[0].text.find("\"" + std::string(c.key) + "\""), std::string::npos);
    }
}

// Rate.Yes in Russian holds only a line break and spaces, which trim to nothing, so the English
// group answers with the first of its twins, YES. Blank.Everywhere is empty in both groups, so the
// key itself comes back with one error. The fallback runs one way: English does not look into the
// Russian group. Trimming touches the ends only, so the break inside Help.Step1 stays.
INSTANTIATE_TEST_SUITE_P(
    Table, Key,
    ::testing::Values(KeyCase{"English", kEnglish, "Start.Play", "PLAY", 0},
                      KeyCase{"Russian", kRussian, "Start.Play", "ИГРАТЬ", 0},
                      KeyCase{"RussianFallsBackToEnglish", kRussian, "Menu.Back", "BACK", 0},
                      KeyCase{"EnglishDoesNotBorrowRussian", kEnglish, "Only.Russian", "Only.Russian", 1},
                      KeyCase{"SurroundingWhitespaceDropped", kEnglish, "Menu.Back", "BACK", 0},
                      KeyCase{"LineBreakKept", kEnglish, "Help.Step1", "Line one\nline two", 0},
                      KeyCase{"FirstOfTwinKeysCounts", kEnglish, "Rate.Yes", "YES", 0},
                      KeyCase{"MissingKeyShowsItself", kRussian, "Shop.Nothing", "Shop.Nothing", 1},
                      KeyCase{"OtherGroupsAreNotUiTexts", kEnglish, "Item", "Item", 1},
                      KeyCase{"BlankTranslationFallsBackToEnglish", kRussian, "Rate.Yes", "YES", 0},
                      KeyCase{"EmptyTranslationFallsBackToEnglish", kRussian, "Help.Step1", "Line one\nline two", 0},
                      KeyCase{"BlankInEveryLanguageShowsTheKey", kRussian, "Blank.Everywhere", "Blank.Everywhere", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextTable, AMissingKeyIsLoggedOnce) {
    Log log;
    TextTable table(kTable, "test table", kEnglish, log);
    log.Clear();
    // Each call must return the key, though only the first may log. The screens can ask for a text
    // repeatedly without flooding the log.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table.Get("Wheel.Nope"), "Wheel.Nope");
    EXPECT_EQ(log.Count("Text table: no text for the key \"Wheel.Nope\""), 1u);
    // The total is checked as well, so the repeats cannot slip in under another wording.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(TextTable, TwinKeysAreReported) {
    Log log;
    TextTable table(kTable, "test table", kEnglish, log);
    // Reported by the constructor, before any lookup, so the log is not cleared here.
    EXPECT_EQ(log.Count("test table: \"Ui_English\" has the key \"Rate.Yes\" twice; the first one counts"), 1u);
}

TEST(TextTable, BlankTextsAreReportedAtLoad) {
    Log log;
    TextTable table(kTable, "test table", kRussian, log);
    // A Russian table also reads the English group it falls back on, so blanks in either one are
    // reported.
    EXPECT_EQ(log.Count("test table: \"Ui_Russian\" has no text for the key \"Help.Step1\"; it is passed over"), 1u);
    EXPECT_EQ(log.Count("test table: \"Ui_English\" has no text for the key \"Blank.Everywhere\"; it is passed over"),
              1u);
    // Has follows the fallback too: Help.Step1 is blank in Russian but present in English, while
    // Blank.Everywhere has no text in either.
    EXPECT_FALSE(table.Has("Blank.Everywhere"));
    EXPECT_TRUE(table.Has("Help.Step1"));
}

TEST(TextTable, MalformedTableIsLoggedAndEveryKeyShowsItself) {
    Log log;
    TextTable table("<LocalBase><Ui_English><Start.Play>PLAY</Start.Pla></Ui_English>", "text resource \"LocalBase\"",
                    kRussian, log);
    // Exactly one line: a table that cannot be parsed must not also complain about each group it
    // lacks.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    // The three opening tags take 11, 12 and 12 characters and PLAY four, so the closing tag
    // starts at 39 and its mismatched name at 41.
    EXPECT_NE(log.Entries()[0].text.find("text resource \"LocalBase\": Start-end tags mismatch at offset 41"),
              std::string::npos)
        << log.Entries()[0].text;
    EXPECT_EQ(table.Get("Start.Play"), "Start.Play");
    // Asking for a key and getting it back as text does not make it a known key.
    EXPECT_FALSE(table.Has("Start.Play"));
}

TEST(TextTable, AMissingLanguageGroupIsReported) {
    Log log;
    TextTable table("<LocalBase><Ui_English><A>a</A></Ui_English></LocalBase>", "t", kRussian, log);
    // The group is reported once at loading; the lookup below is then answered from English.
    EXPECT_EQ(log.Count("t: no group named \"Ui_Russian\""), 1u);
    EXPECT_EQ(table.Get("A"), "a");
}

TEST(TextTable, LanguageGroupNames) {
    EXPECT_EQ(game::LanguageGroup("PrizeInfo", kEnglish), "PrizeInfo_English");
    EXPECT_EQ(game::LanguageGroup("PrizeInfo", kRussian), "PrizeInfo_Russian");
    // An index with no language behind it gives the English group, so the caller still gets a
    // usable name.
    EXPECT_EQ(game::LanguageGroup("Ui", 7), "Ui_English");
}

TEST(Texts, TheAppsTableIsReadOnceInTheDevicesLanguage) {
    LocalisationApp a("Russian");
    // The app already exists at this point, so the table is read at the first call of Texts and
    // not when the app is built.
    a.WriteTable(kTable);
    const TextTable& first = game::Texts(*a.app);
    EXPECT_EQ(first.Language(), kRussian);
    EXPECT_EQ(first.Get("Start.Play"), "ИГРАТЬ");
    a.WriteTable("<LocalBase><Ui_Russian><Start.Play>CHANGED</Start.Play></Ui_Russian></LocalBase>");
    // Compares addresses: later calls must hand out the same object, which keeps references held
    // by callers valid.
    EXPECT_EQ(&game::Texts(*a.app), &first);
    EXPECT_EQ(game::Texts(*a.app).Get("Start.Play"), "ИГРАТЬ");
    EXPECT_EQ(game::DeviceLanguage(*a.app), kRussian);
}

TEST(Texts, WithoutTheResourceEveryKeyShowsItself) {
    LocalisationApp a("German");
    a.log().Clear();
    const TextTable& table = game::Texts(*a.app);
    EXPECT_EQ(table.Language(), kEnglish);
    // This lookup has to come before the error counts below, since it produces the line for the
    // missing key.
    EXPECT_EQ(table.Get("Start.Play"), "Start.Play");
    EXPECT_EQ(a.Errors("LocalBase"), 1) << "the missing resource";
    EXPECT_EQ(a.Errors("Start.Play"), 1) << "the missing key";
}

// ---- The shipped table --------------------------------------------------------------------

class ShippedTable : public ::testing::Test {
protected:
    pugi::xml_document doc;
    // A handle into doc, valid only as long as doc is, which is why both are members.
    pugi::xml_node root;
    void SetUp() override {
        auto path = std::filesystem::path(BT_SOURCE_DIR) / "assets" / "LocalBase.xml";
        // The parser drops comments by default. They are kept because the lookup by index counts a
        // comment as an entry; otherwise one inside a prize group would go unnoticed here. If the
        // load fails, the test body is skipped.
        ASSERT_TRUE(doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_comments));
        root = doc.document_element();
    }
    // Collects element names only, so comments are ignored and twin keys fall together. A missing
    // group gives a null node without children and so an empty set, not a failure.
    std::set<std::string> Keys(const char* group) const {
        std::set<std::string> keys;
        for (pugi::xml_node n : root.child(group).children())
            if (n.type() == pugi::node_element) keys.insert(n.name());
        return keys;
    }
};

// The keys the screens are built with; a rename here is a rename there.
const char* const kScreenKeys[] = {
    "Start.Play",
    "Start.Tagline",
    "Sale.Title",
    "Sale.Body",
    "Sale.GetCoins",
    "Sale.Close",
    "Right.Shop",
    "Right.FreeGames",
    "Right.FreeCoins",
    "Left.Prizes",
    "Left.Menu",
    "Shop.Title",
    "Shop.Pack120",
    "Shop.Pack450",
    "Shop.Pack1050",
    "Shop.Pack1800",
    "Shop.Back",
    "Shop.Note",
    "Alert.Title",
    "Alert.Body",
    "Alert.FreeCoins",
    "Alert.Shop",
    "Menu.Title",
    "Menu.CoinsKey",
    "Menu.Facebook",
    "Menu.MoreGames",
    "Menu.GameCenter",
    "Menu.Notifications",
    "Menu.On",
    "Menu.Off",
    "Menu.Back",
    "Special.Title",
    "Special.Body",
    "Special.Back",
    "Prize.Title",
    "Prize.Sell",
    "Prize.Help",
    "Prize.Back",
    "Help.Title",
    "Help.Step1",
    "Help.Step2",
    "Help.Step3",
    "Help.Close",
    "Collect.Title",
    "Rate.Title",
    "Rate.Body",
    "Rate.Yes",
    "Rate.No",
    "CoinAlert.Title",
    "CoinAlert.Body",
    "CoinAlert.Close",
    "Wheel.Title",
    "Wheel.GetSpinTitle",
    "Wheel.GetSpinBody",
    "Wheel.Buy",
    "Wheel.Close",
    "Loading.Text",
    "Ad.Label",
    "Ad.Standin",
    "Ad.RewardIn",
    "Ad.Rewarded",
    "Ad.Close",
    "Store.Title",
    "Store.Body",
    "Store.Success",
    "Store.Fail",
    "Store.Cancel",
};

TEST_F(ShippedTable, EveryScreenTextInBothLanguages) {
    // Shared by both tables, so the check at the end covers loading and lookups in both languages.
    Log log;
    auto text = test::ReadFile(std::filesystem::path(BT_SOURCE_DIR) / "assets" / "LocalBase.xml");
    TextTable english(text, "LocalBase", kEnglish, log);
    TextTable russian(text, "LocalBase", kRussian, log);
    for (const char* key : kScreenKeys) {
        SCOPED_TRACE(key);
        // Asked of the XML and not of the table, because Get would quietly answer from English and
        // hide a missing translation.
        EXPECT_TRUE(Keys("Ui_Russian").contains(key)) << "no Russian text";
        EXPECT_FALSE(english.Get(key).empty());
        EXPECT_FALSE(russian.Get(key).empty());
    }
    EXPECT_EQ(english.Get("Start.Play"), "PLAY");
    EXPECT_EQ(russian.Get("Start.Play"), "ИГРАТЬ");
    // Comparing the sets also catches keys that no screen in the list above uses.
    EXPECT_EQ(Keys("Ui_English"), Keys("Ui_Russian")) << "every text has its translation and nothing more";
    // A key without text comes back as itself and so passes the checks for empty text; its log
    // line is what fails the test. Entry 0 is read only on failure, when there is at least one.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].text;
}

TEST_F(ShippedTable, TenPrizeSetsWithANameAndAShortDescription) {
    for (const char* language : {"English", "Russian"}) {
        SCOPED_TRACE(language);
        const std::string info = std::string("PrizeInfo_") + language, names = std::string("PrizeName_") + language;
        for (int set = 0; set < 10; ++set) {
            SCOPED_TRACE(set);
            auto entry = game::IdentTextLabel::RecurseXMLDocument(root, info, set);
            auto name = game::IdentTextLabel::RecurseXMLDocument(root, names, set);
            // Tests that both lookups gave a value. An empty string passes here, so the name is
            // checked for text separately.
            ASSERT_TRUE(entry && name);
            EXPECT_FALSE(name->empty());
            EXPECT_EQ(entry->rfind(*name + "\n", 0), 0u) << "the entry opens with the set's name: " << *entry;
            // Skips the name and the line break after it: with a name of five bytes the
            // description starts at position 6.
            std::string description = entry->substr(name->size() + 1);
            size_t sentences = 0;
            // Each end mark adds one, so a decimal point or an ellipsis in a description counts
            // towards the limit of two.
            for (char c : description) sentences += c == '.' || c == '!' || c == '?';
            EXPECT_GE(sentences, 1u) << description;
            EXPECT_LE(sentences, 2u) << description;
        }
        // Indexes start at zero, so 10 is the eleventh place. A comment left in the group would
        // fill a place as well and fail this.
        EXPECT_EQ(game::IdentTextLabel::RecurseXMLDocument(root, info, 10), "") << "ten entries, no more";
    }
}

}  // namespace
}  // namespace bt::test
