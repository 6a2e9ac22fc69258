// One game per data folder, through the real binary: a second game on a folder another holds
// refuses at once, with one line naming the folder, and leaves every file there as it was; a
// running game holds its folder for the whole run, and a killed one leaves no lock behind.
#include "engine/platform/DataFolderLock.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>
#include <signal.h>

#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

constexpr int kInUse = 3;  // the runner's exit status for a folder another game holds

void ExpectRefusal(const RunResult& r, const std::filesystem::path& folder) {
    EXPECT_EQ(r.exitCode, kInUse) << r.out << r.err;
    EXPECT_NE(r.err.find("\"" + folder.string() + "\" is in use by another running game"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
}

TEST(OneGamePerFolderE2E, ASecondGameOnAHeldFolderRefusesAndTouchesNothing) {
    TempDir dir;
    const auto data = dir / "data";
    auto first = RunHeadless(dir.path(), "at 1.5 press PlayButton\n", {"--seconds", "3"});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    ASSERT_TRUE(std::filesystem::exists(data / "PlayerData.txt"));
    const auto before = FolderState(data);

    DataFolderLock held = DataFolderLock::Take(data);  // as a running game holds it
    ASSERT_TRUE(held.Held()) << held.Problem();
    struct Mode {
        const char* name;
        std::vector<std::string> argv;
    };
    const std::vector<std::string> common{"--data-dir", data.string(), "--seconds",    "60",
                                          "--autoplay", "3",           "--dump-state", (dir / "refused.json").string()};
    std::vector<Mode> modes{{"headless", {BT_BINARY, "--headless"}},
                            // Without a display the game plays its headless demo.
                            {"demo", {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", BT_BINARY}}};
    for (Mode& m : modes) {
        SCOPED_TRACE(m.name);
        m.argv.insert(m.argv.end(), common.begin(), common.end());
        ExpectRefusal(RunProgram(m.argv), data);
        EXPECT_FALSE(std::filesystem::exists(dir / "refused.json"));
        EXPECT_EQ(FolderState(data), before) << "the refused game changed the data folder";
    }

    held.Release();
    auto after = RunHeadless(dir.path(), "", {"--seconds", "1"});
    EXPECT_EQ(after.result.exitCode, 0) << after.result.err;
    EXPECT_TRUE(after.dump.is_object()) << "the folder plays again once it is let go";
}

TEST(OneGamePerFolderE2E, ARunningGameHoldsItsFolderUntilItsEnd) {
    TempDir dir;
    const auto data = dir / "data";
    RunResult second;
    DataFolderLock::State probe = DataFolderLock::State::None;
    int polls = 0;
    // The game opens its log only once it holds the folder: from then on the folder is its own.
    RunResult killed =
        RunGame({"--headless", "--seed", "7", "--seconds", "100000", "--autoplay", "2", "--data-dir", data.string()},
                [&](int pid) {
                    if (probe == DataFolderLock::State::None && std::filesystem::exists(data / "brasstide.log")) {
                        second = RunGame({"--headless", "--seconds", "1", "--data-dir", data.string()});
                        probe = DataFolderLock::Take(data).state();
                    }
                    if (probe != DataFolderLock::State::None || ++polls > 240) ::kill(pid, SIGKILL);
                });
    ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;
    ASSERT_NE(probe, DataFolderLock::State::None) << "the game never opened its log";
    ExpectRefusal(second, data);
    EXPECT_TRUE(probe == DataFolderLock::State::InUse) << "the test took the folder from the running game";
    // The kernel let the folder go with the killed game.
    EXPECT_TRUE(DataFolderLock::Take(data).Held());
}

}  // namespace
}  // namespace bt::test
