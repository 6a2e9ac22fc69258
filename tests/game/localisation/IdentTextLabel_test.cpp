// The text table's lookup by group and index, and a label's loading: once per label, retried
// while the file cannot be read, never again once read.
#include "game/localisation/IdentTextLabel.h"

#include <gtest/gtest.h>

#include "engine/gui/Text.h"
#include "game/localisation/XmlTextLookup.h"
#include "tests/game/localisation/LocalisationFixture.h"

namespace bt::test {
namespace {

using game::IdentTextLabel;

// Tests text lookup at two levels. The parameterised cases parse a small XML string and call
// RecurseXMLDocument directly, which picks a group by name and then an entry by position. The
// Label fixture goes through the component: it writes LocalBase.xml into a temporary folder, calls
// SetText and reads the result from the Text on the same object. An empty string means the table
// has no such entry, while no value at all means there is no table. The label tests also count log
// lines, so the log is cleared before each step that is measured.
struct LookupCase {
    const char* name;
    const char* xml;
    const char* group;
    int index;
    const char* want;
};

// Second holds entries 0 to 3, so 3 is the last valid index and 4 the first one past the end. The
// label tests rely on that count of four in the expected log message.
const char* const kTwoGroups =
    "<Table><First><i>first</i></First><Second><i>zero</i><i>one</i><i>two</i><i>three</i></Second></Table>";

// An index counts the group's direct child nodes from zero, leaving out blank text. Comments,
// instructions and loose text each take a place: with a, loose text and b in a group, b is at 2.
// Inside an element entry the rule is different: text and CDATA at any depth are joined, and
// comments and instructions are dropped.
const LookupCase kLookups[] = {
    {"SecondGroupFourthEntry", kTwoGroups, "Second", 3, "three"},
    {"GroupNamesMatchExactly", kTwoGroups, "second", 3, ""},
    {"PrefixIsPartOfTheName", "<t><ui:Menu xmlns:ui='u'><i>a</i></ui:Menu></t>", "Menu", 0, ""},
    {"PrefixedNameMatchesWhole", "<t><ui:Menu xmlns:ui='u'><i>a</i></ui:Menu></t>", "ui:Menu", 0, "a"},
    {"FirstGroupOfTheNameWins", "<t><G><i>first</i></G><G><i>second</i></G></t>", "G", 0, "first"},
    {"OnlyDirectChildrenAreGroups", "<t><Outer><G><i>deep</i></G></Outer></t>", "G", 0, ""},
    {"NestedTextRunsTogether", "<t><G><i>Fruit <b>and <i>more</i></b> fruit</i></G></t>", "G", 0,
     "Fruit and more fruit"},
    {"CommentIsAnEntry", "<t><G><!--a note--><i>x</i></G></t>", "G", 1, "x"},
    {"CommentEntryShowsItsText", "<t><G><!--a note--><i>x</i></G></t>", "G", 0, "a note"},
    {"InstructionIsAnEntry", "<t><G><?note keep?><i>x</i></G></t>", "G", 1, "x"},
    {"InstructionEntryShowsItsData", "<t><G><?note keep this?><i>x</i></G></t>", "G", 0, "keep this"},
    {"InstructionInsideAnEntryIsNotText", "<t><G><i>a<?pi x?>b</i></G></t>", "G", 0, "ab"},
    {"CommentInsideAnEntryIsNotText", "<t><G><i>a<!--x-->b</i></G></t>", "G", 0, "ab"},
    {"WhitespaceIsNotAnEntry", "<t>\n <G>\n  <i>a</i>\n  <i>b</i>\n </G>\n</t>", "G", 1, "b"},
    {"LooseTextIsAnEntry", "<t><G><i>a</i>loose<i>b</i></G></t>", "G", 2, "b"},
    {"CdataIsText", "<t><G><i><![CDATA[<b>bold</b>]]></i></G></t>", "G", 0, "<b>bold</b>"},
    {"EscapesAndLineBreaks", "<t><G><i>Gems&#10;A &amp; B</i></G></t>", "G", 0, "Gems\nA & B"},
    {"PastTheLastEntry", kTwoGroups, "Second", 4, ""},
    {"NegativeIndex", kTwoGroups, "Second", -1, ""},
    {"MissingGroup", kTwoGroups, "Third", 0, ""},
    {"GroupWithoutEntries", "<t><G/></t>", "G", 0, ""},
    {"DocumentElementWithoutChildren", "<t/>", "G", 0, ""},
};

class Lookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsTheEntryOrTheEmptyString) {
    const LookupCase& c = GetParam();
    auto parsed = game::ParseTextTable(c.xml, "case");
    ASSERT_TRUE(parsed.document) << parsed.error;
    // The node is a handle into the parsed document, so parsed has to stay alive until the lookup
    // returns.
    auto text = IdentTextLabel::RecurseXMLDocument(parsed.document->document_element(), c.group, c.index);
    // A missing group or a bad index must still give a value, the empty string.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.want);
}

// The name field becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Lookup, ::testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lookup, NoTableIsNoText) { EXPECT_EQ(IdentTextLabel::RecurseXMLDocument(pugi::xml_node(), "G", 0), std::nullopt); }

// ---- A label in a scene -------------------------------------------------------------------

class Label : public ::testing::Test {
protected:
    LocalisationApp a;
    IdentTextLabel* label = nullptr;
    Text* text = nullptr;

    // No table is written here, so each test decides whether a file exists. The text "before" is a
    // marker: if it is still there after SetText, the display was not touched.
    void SetUp() override {
        GameObject& o = a.scene().CreateObject("ViewText");
        text = &o.AddComponent<Text>();
        text->text = "before";
        label = &o.AddComponentWith<IdentTextLabel>([](IdentTextLabel& l) { l.resultRoot = "Second"; });
        a.log().Clear();
    }
};

TEST_F(Label, ShowsTheEntryAndReadsTheFileOnce) {
    a.WriteTable(kTwoGroups);
    label->SetText(1);
    EXPECT_EQ(text->text, "one");
    // Rewritten between two requests: a label that read the file again would show "changed" for
    // entry 0.
    a.WriteTable("<Table><Second><i>changed</i><i>changed</i></Second></Table>");
    label->SetText(0);
    EXPECT_EQ(text->text, "zero") << "the label keeps the table it read first";
    EXPECT_TRUE(a.log().Entries().empty());
}

TEST_F(Label, UnreadableFileLeavesTheDisplayAndIsTriedAgain) {
    label->SetText(0);  // no file yet
    EXPECT_EQ(text->text, "before");
    // A failed read must not count as loaded, or the second SetText below would never look at the
    // new file.
    EXPECT_FALSE(label->Loaded());
    EXPECT_EQ(a.Errors("LocalBase.xml"), 1);
    a.WriteTable(kTwoGroups);
    label->SetText(2);
    EXPECT_EQ(text->text, "two");
}

TEST_F(Label, MalformedFileNamesTheFileAndWhereItBroke) {
    a.WriteTable("<Table>\n  <Second><i>zero</i></Secnd>\n</Table>\n");
    label->SetText(0);
    EXPECT_EQ(text->text, "before");
    // One failure gives one line, which has to carry both the full path and the parser's message.
    ASSERT_EQ(a.log().Entries().size(), 1u);
    const std::string& line = a.log().Entries()[0].text;
    EXPECT_NE(line.find((a.dir / "assets" / "LocalBase.xml").string()), std::string::npos) << line;
    EXPECT_NE(line.find("Start-end tags mismatch at offset"), std::string::npos) << line;
    a.WriteTable(kTwoGroups);
    label->SetText(0);
    EXPECT_EQ(text->text, "zero") << "a mended file is read at the next request";
}

TEST_F(Label, MissingEntriesEmptyTheDisplayAndAreLogged) {
    a.WriteTable(kTwoGroups);
    for (int index : {4, -1}) {
        // Set back on each pass, since the pass for 4 leaves the display empty and would hide a
        // failure for -1.
        text->text = "before";
        a.log().Clear();
        label->SetText(index);
        EXPECT_EQ(text->text, "") << index;
        EXPECT_EQ(a.Errors("group \"Second\" has no entry " + std::to_string(index) + " (it has 4)"), 1) << index;
    }
    // The label already holds its table here, so the group name must be read at each request and
    // not fixed at loading. The lower-case name also shows that the match is exact.
    label->resultRoot = "second";
    a.log().Clear();
    label->SetText(0);
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(a.Errors("no group named \"second\""), 1);
}

TEST_F(Label, ACopyReadsItsOwnTable) {
    a.WriteTable(kTwoGroups);
    label->SetText(0);
    // The original is loaded before it is copied, so this shows that the group name comes along
    // and the loaded state does not.
    GameObject& copy = a.scene().Instantiate(label->gameObject(), {}, glm::quat(1, 0, 0, 0));
    auto* copied = copy.GetComponent<IdentTextLabel>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->Loaded());
    EXPECT_EQ(copied->resultRoot, "Second");
    // Replaced before the copy's first request: "new" can only come from a read of its own, as the
    // original's table has "zero" at this index.
    a.WriteTable("<Table><Second><i>new</i></Second></Table>");
    copied->SetText(0);
    EXPECT_EQ(copy.GetComponent<Text>()->text, "new");
}

}  // namespace
}  // namespace bt::test
