// The window takes the same script and autoplay as a headless run: presses reach its buttons and
// dumps are written, and a screenshot shows the moment --seconds of game time in.
#include <cstdlib>

#include <gtest/gtest.h>

#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

TEST(WindowRun, AScriptPressesButtonsAndDumpsTheState) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    TempDir dir;
    // The table comes up after the loader's second.
    WriteFile(dir / "script.txt", "at 1.5 press PlayButton\nat 2 dump " + (dir / "dump.json").string() + "\n");
    auto run = RunGame({"--data-dir", (dir / "data").string(), "--seed", "3", "--seconds", "2.5", "--size", "320x568",
                        "--script", (dir / "script.txt").string(), "--screenshot", (dir / "shot.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
    const auto dump = nlohmann::json::parse(ReadFile(dir / "dump.json"));
    EXPECT_EQ(dump["purse"], 200) << "the start screen's button was pressed in the window";
    const auto& shown = dump["shown"];
    EXPECT_NE(std::find(shown.begin(), shown.end(), "LeftUIPanel"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "StartUIPanel"), shown.end());
}

TEST(WindowRun, AutoplayDropsCoinsInTheWindow) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    TempDir dir;
    WriteFile(dir / "script.txt", "at 5.9 dump " + (dir / "dump.json").string() + "\n");
    auto run = RunGame({"--data-dir", (dir / "data").string(), "--seed", "3", "--seconds", "6", "--size", "320x568",
                        "--autoplay", "2", "--script", (dir / "script.txt").string(), "--screenshot",
                        (dir / "shot.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dump = nlohmann::json::parse(ReadFile(dir / "dump.json"));
    EXPECT_GE(dump["counts"]["dropped"].get<int>(), 5);
}

}  // namespace
}  // namespace bt::test
