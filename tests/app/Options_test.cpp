// --language: a language name in any case or a locale sets the language the app reports, and the
// screens' texts follow it; anything else is refused with exit status 2.
#include "apps/brasstide/Options.h"

#include <gtest/gtest.h>

#include "apps/brasstide/HeadlessRunner.h"
#include "game/localisation/TextTable.h"
#include "support/TestSupport.h"

namespace bt::runner {
namespace {

ParseOutcome Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "brasstide");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(LanguageOption, NamesAndLocalesAreAccepted) {
    const std::pair<const char*, const char*> cases[] = {
        {"Russian", "Russian"}, {"russian", "Russian"}, {"ru_RU.UTF-8", "Russian"}, {"German", "German"}};
    for (const auto& [given, reported] : cases) {
        auto out = Parse({"--headless", "--language", given});
        ASSERT_EQ(out.kind, ParseOutcome::Kind::Run) << given << ": " << out.output;
        EXPECT_EQ(out.options.language, reported) << given;
    }
    EXPECT_EQ(Parse({"--headless"}).options.language, "");
}

TEST(LanguageOption, AnUnknownNameExitsTwo) {
    auto out = Parse({"--headless", "--language", "Klingon"});
    EXPECT_EQ(out.kind, ParseOutcome::Kind::Exit);
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_NE(out.output.find("--language: 'Klingon'"), std::string::npos) << out.output;
}

TEST(LanguageOption, TheAppReportsItAndTheTextsFollow) {
    test::TempDir dir;
    for (const auto& [language, play] : {std::pair{"Russian", "ИГРАТЬ"}, std::pair{"German", "PLAY"}}) {
        auto out = Parse({"--headless", "--language", language, "--data-dir", dir.path().c_str()});
        App app(AppOptionsFor(out.options));
        EXPECT_EQ(app.Services().SystemLanguage(), language);
        EXPECT_EQ(game::Texts(app).Get("Start.Play"), play);
    }
    auto plain = Parse({"--headless", "--data-dir", dir.path().c_str()});
    App app(AppOptionsFor(plain.options));
    EXPECT_EQ(app.Services().SystemLanguage(), "English") << "headless runs are English unless told";
}

}  // namespace
}  // namespace bt::runner
