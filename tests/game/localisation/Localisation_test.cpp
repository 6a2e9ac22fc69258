// The language holder: the device language to an index, the shared "LocalBase" document, and the
// fixed-text display.
#include "game/localisation/Localisation.h"

#include <gtest/gtest.h>

#include "engine/gui/Text.h"
#include "game/localisation/TextIdent.h"
#include "tests/game/localisation/LocalisationFixture.h"

namespace bt::test {
namespace {

using game::Localisation;

// Follows the language from the app's options to an index, and the text resource from
// LocalBase.xml into Localisation's static members. Those statics outlive each test's app, so the
// LanguageHolder fixture clears them before and after every test. Loading is reached in three
// ways: by running a frame, by IdentLang and by IdentXML. The last test is separate and covers
// TextIdent, which copies a fixed string into the Text beside it.
struct LanguageCase {
    const char* system;
    int index;
};

class SystemLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SystemLanguage, MapsToTheTablesLanguage) {
    LocalisationApp a(GetParam().system);
    GameObject& o = a.scene().CreateObject("Localisation");
    auto& l = o.AddComponent<Localisation>();
    // The component and the free function are both asked, so the two routes cannot drift apart.
    EXPECT_EQ(l.IdentSystemLang(), GetParam().index);
    EXPECT_EQ(game::LanguageIndexOf(GetParam().system), GetParam().index);
}

// Of the listed languages only Russian has an index of its own; the others, even Ukrainian, fall
// back to 0, the same index as English.
INSTANTIATE_TEST_SUITE_P(Table, SystemLanguage,
                         ::testing::Values(LanguageCase{"English", 0}, LanguageCase{"Russian", 1},
                                           LanguageCase{"German", 0}, LanguageCase{"Ukrainian", 0},
                                           LanguageCase{"Unknown", 0}),
                         [](const auto& info) { return std::string(info.param.system); });

class LanguageHolder : public ::testing::Test {
protected:
    // Without this, a root left by an earlier test could satisfy a check although nothing was
    // loaded.
    void SetUp() override {
        Localisation::rootElement = {};
        Localisation::rootNode = {};
        Localisation::xmlDocument.reset();
    }
    void TearDown() override { SetUp(); }

    // The state is set in the setup callback, so the tests get a holder that is already
    // configured.
    Localisation& Make(LocalisationApp& a, Localisation::State state) {
        GameObject& o = a.scene().CreateObject("Localisation");
        return o.AddComponentWith<Localisation>([&](Localisation& l) { l.state = state; });
    }
};

TEST_F(LanguageHolder, LoadsTheResourceBeforeTheFirstFrame) {
    LocalisationApp a("Russian");
    a.WriteTable("<LocalBase><Ui_English><Start.Play>PLAY</Start.Play></Ui_English></LocalBase>");
    Localisation& l = Make(a, Localisation::State::Automatic);
    // Holds as soon as the component is added, before a frame has run.
    EXPECT_EQ(Localisation::local, &l);
    a.app->FixedFrame(1, 60);
    ASSERT_TRUE(Localisation::rootElement);
    EXPECT_STREQ(Localisation::rootElement.name(), "LocalBase");
    // Node comparison is by identity, so both must refer to the same element, not to two of the
    // same name.
    EXPECT_EQ(Localisation::rootNode, Localisation::rootElement);
    EXPECT_FALSE(Localisation::xmlDocument) << "only the manual state makes the empty document";
}

TEST_F(LanguageHolder, ManualStateMakesTheEmptyDocumentAndStillLoads) {
    LocalisationApp a;
    a.WriteTable("<Other/>");
    Make(a, Localisation::State::Manual).IdentLang();
    // Stops the test here if the pointer is null, since the next line dereferences it.
    ASSERT_TRUE(Localisation::xmlDocument);
    EXPECT_FALSE(Localisation::xmlDocument->first_child());
    EXPECT_STREQ(Localisation::rootElement.name(), "Other");
}

TEST_F(LanguageHolder, ABrokenResourceKeepsTheLastGoodDocument) {
    LocalisationApp a;
    a.WriteTable("<Good/>");
    Localisation& l = Make(a, Localisation::State::Automatic);
    l.IdentXML(0);
    a.WriteTable("<Broken><a></Broken>");
    a.log().Clear();
    // The old root must still be readable after the failed parse. Nodes point into their document,
    // so the good document may be replaced only once the new one has parsed.
    l.IdentXML(1);
    EXPECT_STREQ(Localisation::rootElement.name(), "Good");
    EXPECT_EQ(a.Errors("text resource \"LocalBase\": Start-end tags mismatch at offset"), 1);
    // The second kind of failure, a file that is gone instead of malformed, must keep the old
    // document as well.
    std::filesystem::remove(a.dir / "assets" / "LocalBase.xml");
    a.log().Clear();
    l.IdentXML(0);
    EXPECT_STREQ(Localisation::rootElement.name(), "Good");
    EXPECT_EQ(a.Errors("LocalBase"), 1) << "the missing resource is named";
}

TEST(TextIdent, PutsItsTextIntoTheDisplayWhenShown) {
    LocalisationApp a;
    GameObject& o = a.scene().CreateObject("Caption");
    auto& text = o.AddComponent<Text>();
    o.AddComponentWith<game::TextIdent>([](game::TextIdent& t) { t.Text = "HELLO"; });
    EXPECT_EQ(text.text, "HELLO");
    text.text = "changed";
    // Hiding and showing the object puts the text back, so a change made at run time does not
    // survive it.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(text.text, "HELLO");
    // With no Text on the object there is nowhere to write, and that must pass without a log line.
    GameObject& bare = a.scene().CreateObject("NoDisplay");
    bare.AddComponentWith<game::TextIdent>([](game::TextIdent& t) { t.Text = "ignored"; });
    EXPECT_TRUE(a.log().Entries().empty());
}

}  // namespace
}  // namespace bt::test
