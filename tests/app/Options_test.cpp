// --language: a language name in any case or a locale sets the language the app reports, and the
// screens' texts follow it; anything else is refused with exit status 2. --record takes a file
// or none; --replay takes nothing that the recording holds.
#include "apps/brasstide/Options.h"

#include <gtest/gtest.h>

#include "apps/brasstide/HeadlessRunner.h"
#include "game/localisation/TextTable.h"
#include "support/TestSupport.h"

namespace bt::runner {
namespace {

// Runs argument lists through ParseCommandLine and checks the outcome: its kind, exit code, output
// and filled options. One test goes further and builds an App from the options to see that they
// arrive there. The helper puts the program name first, as argv holds it. Refusals of bad values
// are driven by a table in which a row pairs an argument list with its exact message.
ParseOutcome Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "brasstide");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(LanguageOption, NamesAndLocalesAreAccepted) {
    // The first of a pair is what is typed, the second the one spelling reported: "russian" and
    // "ru_RU.UTF-8" both become "Russian".
    const std::pair<const char*, const char*> cases[] = {
        {"Russian", "Russian"}, {"russian", "Russian"}, {"ru_RU.UTF-8", "Russian"}, {"German", "German"}};
    for (const auto& [given, reported] : cases) {
        auto out = Parse({"--headless", "--language", given});
        ASSERT_EQ(out.kind, ParseOutcome::Kind::Run) << given << ": " << out.output;
        EXPECT_EQ(out.options.language, reported) << given;
    }
    // Empty means not given; English is filled in later, on the way from these options to a
    // running App.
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
    // German is reported as German although its button text is "PLAY", so the reported name and
    // the text are checked apart.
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

TEST(RecordOption, TakesAFileOrNone) {
    auto named = Parse({"--headless", "--record", "out.rec", "--seconds", "3"});
    ASSERT_EQ(named.kind, ParseOutcome::Kind::Run) << named.output;
    EXPECT_TRUE(named.options.record);
    EXPECT_EQ(named.options.recordFile, "out.rec");
    // Here --record stands before another option: the parser must leave "--headless" to be parsed
    // as an option and not take it as the file.
    auto bare = Parse({"--record", "--headless"});
    ASSERT_EQ(bare.kind, ParseOutcome::Kind::Run) << bare.output;
    EXPECT_TRUE(bare.options.record);
    EXPECT_TRUE(bare.options.headless) << "the next option is no file name";
    // An empty recordFile with record set means "record, but no file named"; without --record the
    // flag itself is false.
    EXPECT_EQ(bare.options.recordFile, "");
    EXPECT_FALSE(Parse({"--headless"}).options.record);
}

TEST(RecordOption, TheDefaultFileIsNewInTheDataFoldersReplays) {
    test::TempDir dir;
    // A fixed start time makes the file name predictable. The parse result is dereferenced
    // unchecked, so the literal has to be valid.
    const auto start = *LocalDateTime::ParseIso("2026-12-24T09:30:05");
    const auto first = DefaultRecordingFile(dir.path(), start);
    // The T becomes an underscore and the colons dashes: 09:30:05 gives 09-30-05.
    EXPECT_EQ(first, dir / "replays" / "session-2026-12-24_09-30-05.rec");
    std::filesystem::create_directories(first.parent_path());
    // With this name taken, the same start time must yield another one, so that the earlier
    // recording is not overwritten; the added number starts at 2.
    test::WriteFile(first, "taken");
    EXPECT_EQ(DefaultRecordingFile(dir.path(), start), dir / "replays" / "session-2026-12-24_09-30-05-2.rec");
}

TEST(ReplayOption, RefusesWhatTheRecordingHolds) {
    test::TempDir dir;
    // An empty file is no valid recording, yet the last check expects Run, so parsing the command
    // line does not judge the file's content.
    test::WriteFile(dir / "r.rec", "");
    // Kept in a variable so that the c_str() pointers put into the argument lists stay valid for
    // the whole test.
    const std::string file = (dir / "r.rec").string();
    // The first entry spells out its type, from which the type of the braced list is deduced; the
    // others convert to it. Element 0 is the option that the message must name.
    for (std::vector<const char*> extra : {std::vector<const char*>{"--seed", "3"},
                                           {"--fps", "30"},
                                           {"--autoplay", "2"},
                                           {"--clock", "2026-01-01T00:00:00"},
                                           {"--size", "100x200"},
                                           {"--record"},
                                           {"--bell"}}) {
        std::vector<const char*> args{"--replay", file.c_str()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto out = Parse(args);
        EXPECT_EQ(out.exitCode, 2) << extra[0];
        EXPECT_NE(out.output.find(std::string(extra[0]) + " cannot go with --replay"), std::string::npos) << out.output;
    }
    auto fine = Parse({"--replay", file.c_str(), "--dump-state", "d.json", "--seconds", "5", "--series", "s.jsonl"});
    EXPECT_EQ(fine.kind, ParseOutcome::Kind::Run) << fine.output;
}

}  // namespace
}  // namespace bt::runner

namespace bt::runner {
namespace {

struct BadNumber {
    std::vector<const char*> args;
    // Without the "brasstide: " prefix and the line end, which the test adds.
    const char* message;
};

class NumericOptions : public ::testing::TestWithParam<BadNumber> {};

// Each refusal says what the option takes and what it got, in one line, with exit status 2.
TEST_P(NumericOptions, ARefusalSaysWhatIsAccepted) {
    std::vector<const char*> args = GetParam().args;
    args.insert(args.begin(), {"brasstide", "--headless"});
    const ParseOutcome out = ParseCommandLine(static_cast<int>(args.size()), args.data());
    EXPECT_EQ(out.kind, ParseOutcome::Kind::Exit);
    EXPECT_EQ(out.exitCode, 2);
    // Compared whole, so usage text or a second line after the message would fail.
    EXPECT_EQ(out.output, std::string("brasstide: ") + GetParam().message + "\n");
}

// The rows cover more than the range. "nan" is neither above nor below a limit, so a plain "too
// small" test would let it through. "5s" and "640x1136x" begin as valid values and fail on what is
// left over. An empty number ends the message after "got ", while an empty path gives "got
// nothing".
INSTANTIATE_TEST_SUITE_P(
    Values, NumericOptions,
    ::testing::Values(
        BadNumber{{"--seconds", "0"}, "--seconds: must be a number of seconds greater than 0, got 0"},
        BadNumber{{"--seconds", "-2"}, "--seconds: must be a number of seconds greater than 0, got -2"},
        BadNumber{{"--seconds", "abc"}, "--seconds: must be a number of seconds greater than 0, got abc"},
        BadNumber{{"--seconds", "inf"}, "--seconds: must be a number of seconds greater than 0, got inf"},
        BadNumber{{"--seconds", "nan"}, "--seconds: must be a number of seconds greater than 0, got nan"},
        BadNumber{{"--seconds", "1e400"}, "--seconds: must be a number of seconds greater than 0, got 1e400"},
        BadNumber{{"--seconds", "5s"}, "--seconds: must be a number of seconds greater than 0, got 5s"},
        BadNumber{{"--seconds", ""}, "--seconds: must be a number of seconds greater than 0, got "},
        BadNumber{{"--fps", "0"}, "--fps: must be a number of frames a second from 1 to 1000, got 0"},
        BadNumber{{"--fps", "5000"}, "--fps: must be a number of frames a second from 1 to 1000, got 5000"},
        BadNumber{{"--autoplay", "-1"}, "--autoplay: must be a number of taps a second from 0 to 1000, got -1"},
        BadNumber{{"--autoplay", "lots"}, "--autoplay: must be a number of taps a second from 0 to 1000, got lots"},
        BadNumber{{"--autoplay", "1e300"}, "--autoplay: must be a number of taps a second from 0 to 1000, got 1e300"},
        BadNumber{{"--seed", "-3"}, "--seed: must be a whole number 0 or more, got -3"},
        BadNumber{{"--seed", "1.5"}, "--seed: must be a whole number 0 or more, got 1.5"},
        BadNumber{{"--size", "10x10"}, "--size: must be WIDTHxHEIGHT in pixels, 64 to 16384 each, got 10x10"},
        BadNumber{{"--size", "640x1136x"}, "--size: must be WIDTHxHEIGHT in pixels, 64 to 16384 each, got 640x1136x"},
        BadNumber{{"--clock", "2026-13-01T00:00:00"},
                  "--clock: '2026-13-01T00:00:00' is not a date and time like 2026-12-24T09:30:00"},
        BadNumber{{"--quality", "ultra"}, "--quality: must be auto, low or high, got ultra"},
        BadNumber{{"--data-dir", ""}, "--data-dir: must name a file or folder, got nothing"},
        BadNumber{{"--dump-state", ""}, "--dump-state: must name a file or folder, got nothing"},
        BadNumber{{"--series", ""}, "--series: must name a file or folder, got nothing"},
        BadNumber{{"--screenshot", ""}, "--screenshot: must name a file or folder, got nothing"}),
    [](const ::testing::TestParamInfo<BadNumber>& i) {
        // Built from option and value together because gtest needs distinct names within a suite
        // and --seconds occurs in many rows. An empty value would leave no trace in the name, so
        // "empty" is added.
        std::string name;
        for (const char* a : i.param.args) name += std::string(a) + " ";
        return test::CaseName(name + (i.param.args.back()[0] ? "" : "empty"));
    });

TEST(NumericOptions, GoodValuesAreTaken) {
    // 0 is accepted for --autoplay though --seconds refuses it, and the quality name ignores case.
    // 0.25 has an exact binary form, so it can be compared with ==.
    auto out = Parse({"--headless", "--seconds", "0.25", "--fps", "30", "--autoplay", "0", "--quality", "LOW"});
    ASSERT_EQ(out.kind, ParseOutcome::Kind::Run) << out.output;
    EXPECT_EQ(out.options.seconds, 0.25);
    EXPECT_TRUE(out.options.secondsGiven);
    EXPECT_EQ(out.options.fps, 30);
    EXPECT_EQ(out.options.autoplay, 0);
    EXPECT_EQ(out.options.quality, QualityChoice::Low);
    // The seed is the largest unsigned 64-bit value; reading it through a signed type or a double
    // would lose it. The size also takes a capital X.
    auto device =
        Parse({"--headless", "--seed", "18446744073709551615", "--clock", "2026-12-24T09:30:00", "--size", "100X2000"});
    ASSERT_EQ(device.kind, ParseOutcome::Kind::Run) << device.output;
    EXPECT_EQ(device.options.seed, 18446744073709551615ull);
    ASSERT_TRUE(device.options.clock);
    EXPECT_EQ(device.options.clock->ToIso(), "2026-12-24T09:30:00");
    EXPECT_EQ(device.options.width, 100);
    EXPECT_EQ(device.options.height, 2000);
    EXPECT_TRUE(device.options.sizeGiven);
    // With nothing given, seconds is 60, which a user may also type, so secondsGiven tells the two
    // apart. Quality, seed and clock stay unset instead of holding a default.
    const auto plain = Parse({"--headless"});
    EXPECT_EQ(plain.options.seconds, 60);
    EXPECT_FALSE(plain.options.secondsGiven);
    EXPECT_EQ(plain.options.quality, std::nullopt);
    EXPECT_EQ(plain.options.seed, std::nullopt);
    EXPECT_FALSE(plain.options.clock);
    EXPECT_FALSE(plain.options.sizeGiven);
}

TEST(NumericOptions, HelpNamesTheQualityLevels) {
    const auto out = Parse({"--help"});
    EXPECT_NE(out.output.find("--quality auto|low|high"), std::string::npos) << out.output;
}

}  // namespace
}  // namespace bt::runner
