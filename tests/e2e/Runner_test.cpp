// The headless runner contract through the real binary: options, exit codes, script errors and
// every key of the state dump.
#include "support/Runner.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace bt::test {
namespace {

// Starts the binary with chosen options and scripts and checks what a caller can see: the exit
// code, standard output, standard error and the dump. Runs that need a dump go through RunHeadless
// with a temporary folder, and option errors, help and version go straight to RunGame. Bad input
// must exit with 2 and name its cause, while a data folder that cannot be made is only reported.
TEST(HeadlessRunner, DumpHasEveryContractKey) {
    TempDir dir;
    auto run = RunHeadless(dir.path(), "at 0.5 tap 320 600\nat 1 dump " + (dir / "mid.json").string() + "\n",
                           {"--seconds", "2"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_TRUE(run.dump.is_object()) << "no dump written";
    for (const char* key : {"game_time", "frames", "mode", "purse", "level", "score", "timer_label", "coins", "prizes",
                            "shown", "settings", "sounds", "counts", "log", "objects"})
        EXPECT_TRUE(run.dump.contains(key)) << key;
    // No --fps is given, so the default of 60 frames a second applies: 2 s are 120 frames, and the
    // dump at 1 s comes after 60.
    EXPECT_EQ(run.dump["frames"], 120);
    EXPECT_DOUBLE_EQ(run.dump["game_time"].get<double>(), 2.0);
    EXPECT_EQ(run.dump["prizes"].size(), 10u);
    for (const char* key : {"dropped", "created", "replaced", "won", "lost"})
        EXPECT_TRUE(run.dump["counts"].contains(key)) << key;
    auto mid = nlohmann::json::parse(ReadFile(dir / "mid.json"), nullptr, false);
    ASSERT_TRUE(mid.is_object()) << "the script's dump command wrote nothing";
    EXPECT_EQ(mid["frames"], 60);
}

TEST(HeadlessRunner, BadScriptLineExitsTwoNamingTheLine) {
    TempDir dir;
    auto run = RunHeadless(dir.path(), "at 1 quit\n# fine\nat x tap 1 2\n");
    EXPECT_EQ(run.result.exitCode, 2);
    EXPECT_NE(run.result.err.find("line 3"), std::string::npos) << run.result.err;
    EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1) << "one line: " << run.result.err;
}

struct BadOption {
    std::vector<std::string> args;
    // Text that the error must contain, here the option at fault.
    const char* mentions;
};

class RunnerBadOptions : public ::testing::TestWithParam<BadOption> {};

TEST_P(RunnerBadOptions, ExitTwoWithAMessageNamingIt) {
    auto r = RunGame(GetParam().args);
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_NE(r.err.find(GetParam().mentions), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, RunnerBadOptions,
                         ::testing::Values(BadOption{{"--headless", "--frobnicate"}, "--frobnicate"},
                                           BadOption{{"--headless", "--fps", "zero"}, "--fps"},
                                           BadOption{{"--headless", "--seconds", "-3"}, "--seconds"},
                                           BadOption{{"--headless", "--clock", "yesterday"}, "--clock"},
                                           BadOption{{"--headless", "--size", "640by1136"}, "--size"},
                                           BadOption{{"--headless", "--seed", "-1"}, "--seed"},
                                           BadOption{{"--headless", "--language", "Klingon"}, "--language"},
                                           BadOption{{"--headless", "--script", "/nonexistent/script.txt"},
                                                     "--script"}),
                         [](const ::testing::TestParamInfo<BadOption>& i) {
                             std::string args;
                             // Starts at 1 to leave out --headless, which opens each row. The
                             // rest, such as "--fps zero ", goes through CaseName because
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and they must differ from row to row.
                             for (size_t a = 1; a < i.param.args.size(); ++a) args += i.param.args[a] + " ";
                             return CaseName(args);
                         });

TEST(HeadlessRunner, HelpAndVersion) {
    auto help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--seconds", "--fps", "--seed", "--data-dir", "--script", "--autoplay",
                               "--clock", "--dump-state", "--size", "--language", "--record", "--replay", "--series"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // Only the program's name is checked, so a new version number does not break the test.
    auto version = RunGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("brasstide "), std::string::npos);
}

TEST(HeadlessRunner, QuitEndsTheRunEarly) {
    TempDir dir;
    auto run = RunHeadless(dir.path(), "at 1.5 quit\n", {"--seconds", "30"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    // The limit leaves half a second, 30 frames, after the quit at 1.5 s, yet is far below the 30
    // s asked for.
    EXPECT_LT(run.dump["game_time"].get<double>(), 2.0);
}

TEST(HeadlessRunner, ADataFolderThatCannotBeMadeIsSaidOnStandardError) {
    TempDir dir;
    // A path that runs through a regular file cannot be created whatever rights the user has, so
    // the failure does not depend on permissions.
    WriteFile(dir / "file", "a file where the folder's parent should be");
    auto run = RunGame({"--headless", "--seconds", "0.5", "--data-dir", (dir / "file" / "data").string()});
    EXPECT_EQ(run.exitCode, 0) << "the game plays on without keeping anything";
    EXPECT_NE(run.err.find("brasstide: data folder: "), std::string::npos) << run.err;
    // The same run with a folder that can be made shows that the message comes from the failure
    // and is not printed each time.
    auto fine = RunGame({"--headless", "--seconds", "0.5", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(fine.err.find("data folder"), std::string::npos) << fine.err;
}

}  // namespace
}  // namespace bt::test
