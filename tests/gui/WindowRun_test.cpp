// The window takes the same script and autoplay as a headless run: presses reach its buttons and
// dumps are written, and a screenshot shows the moment --seconds of game time in. A first start
// reads what the build's cache seed holds. A data folder another game holds opens no window.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/DataFolderLock.h"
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

// A screenshot run draws only its last frame: the developer's shots asked for on the way are
// refused aloud, and none is written.
TEST(WindowRun, AScreenshotRunRefusesTheDevelopersShotsAloud) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    TempDir dir;
    WriteFile(dir / "script.txt", "at 1.5 press capture\nat 1.6 key f12\n");
    auto run = RunGame({"--data-dir", (dir / "data").string(), "--seed", "3", "--seconds", "2", "--size", "320x568",
                        "--developer", "--script", (dir / "script.txt").string(), "--dump-state",
                        (dir / "dump.json").string(), "--screenshot", (dir / "shot.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
    const auto dump = nlohmann::json::parse(ReadFile(dir / "dump.json"));
    for (const char* shot : {"Screenshot0.png", "Screenshot1.png"}) {
        EXPECT_EQ(LogCount(dump, std::string("Screenshot ") + shot + " not taken: nothing is drawn in this run"), 1)
            << shot;
        EXPECT_FALSE(std::filesystem::exists(dir / "data" / "Assets" / shot)) << shot;
    }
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

// The build's seed holds the fonts and the icon (and the first frame's pictures): a first start
// in the real binary makes none of them into the data folder, and nothing is found damaged.
TEST(WindowRun, AFirstStartReadsTheBuildsCacheSeed) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    const std::filesystem::path seed = std::filesystem::path(BT_BINARY).parent_path() / "cache-seed";
    ASSERT_TRUE(std::filesystem::is_directory(seed)) << "the build makes " << seed;
    TempDir dir;
    auto run = RunGame({"--data-dir", (dir / "data").string(), "--seed", "3", "--seconds", "0.3", "--size", "640x1136",
                        "--quality", "low"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = ReadFile(dir / "data" / "brasstide.log");
    EXPECT_NE(log.find("start-up: "), std::string::npos) << log;
    EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
    std::vector<std::string> made;
    if (std::filesystem::exists(dir / "data" / "cache"))
        for (const auto& e : std::filesystem::directory_iterator(dir / "data" / "cache"))
            made.push_back(e.path().filename().string());
    for (const std::string& name : made) {
        EXPECT_NE(name.rfind("fonts.", 0), 0u) << name;
        EXPECT_NE(name.rfind("picture.app_icon.", 0), 0u) << name;
        EXPECT_NE(name.rfind("picture.loading_bg.", 0), 0u) << name;  // if the loader was drawn at all
        EXPECT_FALSE(std::filesystem::exists(seed / name)) << name << " is in the seed already";
    }
}

// The window reads and writes files of its own in the data folder (its cache, window.json): a
// folder another game holds is refused before the window opens, and left as it was.
TEST(WindowRun, AFolderAnotherGameHoldsOpensNoWindowAndTouchesNothing) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    TempDir dir;
    const auto data = dir / "data";
    auto first = RunHeadless(dir.path(), "", {"--seconds", "1"});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    const auto before = FolderState(data);
    DataFolderLock held = DataFolderLock::Take(data);
    ASSERT_TRUE(held.Held()) << held.Problem();
    auto run = RunGame({"--data-dir", data.string(), "--seed", "3", "--seconds", "5", "--size", "320x568"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("\"" + data.string() + "\" is in use by another running game"), std::string::npos)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line: " << run.err;
    EXPECT_EQ(FolderState(data), before) << "the refused window changed the data folder";
}

}  // namespace
}  // namespace bt::test
