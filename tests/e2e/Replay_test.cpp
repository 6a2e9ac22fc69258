// Recordings and replays through the real binary: a recorded headless session (taps, presses,
// keys, the background, the clock, ad and store answers) replays to the same state dump,
// "PlayerData.txt" and series at any frame rate; a killed recorder leaves a
// recording that replays what it had; a recording that cannot be replayed faithfully is refused.
#include <csignal>
#include <sstream>

#include <gtest/gtest.h>

#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

// Runs the game binary as a child process and compares the files it leaves behind. RunHeadlessTo
// names the dump, series and data folder after the run, so several runs can share one temporary
// folder, and hands their contents back as a Ran; Replay is the same call with --replay. The round
// trip, the default file and the killed recorder each make their own recording and then replay it,
// while the refusal cases share one recording and spoil a copy of it. The recording run has to end
// before its replay starts, because the replay reads the file that run wrote.
struct Ran {
    RunResult result;
    std::string dump, player, series;
};

// A headless run writing everything beside `name` in `dir`; the data folder is dir/data-<name>
// unless given.
Ran RunHeadlessTo(const fs::path& dir, const std::string& name, std::vector<std::string> args, fs::path data = {}) {
    // An empty path stands for "not given". The round trip passes one folder to two runs in turn,
    // so that the second starts from what the first saved.
    if (data.empty()) data = dir / ("data-" + name);
    // The common options go in front so that the caller's stay last: one test below ends its list
    // with a bare --record, which must have nothing after it that could be taken for its file.
    args.insert(args.begin(), {"--headless", "--data-dir", data.string(), "--dump-state",
                               (dir / (name + ".json")).string(), "--series", (dir / (name + ".jsonl")).string()});
    Ran ran;
    ran.result = RunGame(args);
    ran.dump = ReadFile(dir / (name + ".json"));
    ran.player = ReadFile(data / "PlayerData.txt");
    ran.series = ReadFile(dir / (name + ".jsonl"));
    return ran;
}

// No data folder is passed, so the replay gets data-<name> of its own; a folder that already holds
// files is refused. Nor are seed, rate, length or clock passed: they have to come from the
// recording.
Ran Replay(const fs::path& dir, const fs::path& recording, const std::string& name) {
    return RunHeadlessTo(dir, name, {"--replay", recording.string()});
}

struct Session {
    const char* name;
    double fps;
    // An upper limit: the rows that quit or press escape ask for 30 seconds and end after about
    // three.
    double seconds;
    std::vector<std::string> extra;  // autoplay, bell
    std::string script;
    bool savedTable;              // starts from the table an earlier run saved
    bool staleTemporary = false;  // and from a temporary file that a killed write left beside it
};

class RecordAndReplay : public ::testing::TestWithParam<Session> {};

TEST_P(RecordAndReplay, EndsInTheSameStateByteForByte) {
    const Session& s = GetParam();
    TempDir dir;
    const fs::path data = dir / "data-session";
    // The earlier run uses another seed and its own output names, but the session's data folder,
    // so only the saved data carries over.
    if (s.savedTable) {
        auto earlier = RunHeadlessTo(dir.path(), "earlier", {"--seed", "3", "--seconds", "4", "--autoplay", "2"}, data);
        ASSERT_EQ(earlier.result.exitCode, 0) << earlier.result.err;
    }
    // The session removes it and says so; the replay starts without it and must say the same.
    if (s.staleTemporary) WriteFile(data / (".PlayerData.txt.tmp-" + std::to_string(EndedProcessId()) + "-1"), "cut");
    // The seed and clock are fixed so that a failing row can be run again with the same input. The
    // replay below is given none of these options.
    std::vector<std::string> args{"--seed",    "11",
                                  "--fps",     std::to_string(s.fps),
                                  "--seconds", std::to_string(s.seconds),
                                  "--clock",   "2026-12-24T09:30:00",
                                  "--record",  (dir / "session.rec").string()};
    args.insert(args.end(), s.extra.begin(), s.extra.end());
    if (!s.script.empty()) {
        WriteFile(dir / "script.txt", s.script);
        args.insert(args.end(), {"--script", (dir / "script.txt").string()});
    }
    Ran session = RunHeadlessTo(dir.path(), "session", args, data);
    ASSERT_EQ(session.result.exitCode, 0) << session.result.err;
    // Two empty texts would compare equal, so the session's dump must hold something before the
    // comparisons mean anything; the last check does the same for the player file.
    ASSERT_FALSE(session.dump.empty());
    EXPECT_NE(session.result.out.find("Recorded this session to " + (dir / "session.rec").string()), std::string::npos)
        << session.result.out;

    Ran replay = Replay(dir.path(), dir / "session.rec", "replay");
    ASSERT_EQ(replay.result.exitCode, 0) << replay.result.err;
    // The binary compares the two endings itself and reports the result; the checks below compare
    // the files independently of that verdict.
    EXPECT_NE(replay.result.out.find("it ends as the session did"), std::string::npos) << replay.result.out;
    // Comparing inside EXPECT_TRUE keeps a failure to the short message instead of printing both
    // texts in full.
    EXPECT_TRUE(replay.dump == session.dump) << "the state dumps differ";
    EXPECT_TRUE(replay.player == session.player) << "PlayerData.txt differs";
    EXPECT_TRUE(replay.series == session.series) << "the series differ";
    EXPECT_FALSE(session.player.empty());
}

// The rows vary the frame rate and the way a session ends. The quit row asks for 30 s at 144
// frames a second, 4320 frames, but quits at 3.5 s, near frame 504, and its replay must stop at
// the same frame because the dump holds the frame count. The saved-table row also presses a button
// that does not exist and dumps to a folder that does not exist, and must still exit with 0.
INSTANTIATE_TEST_SUITE_P(
    Sessions, RecordAndReplay,
    ::testing::Values(
        Session{"fps30_autoplay_and_bell", 30, 12, {"--autoplay", "3", "--bell"}, "", false},
        Session{"fps60_every_command_on_a_saved_table",
                60,
                8,
                {"--autoplay", "1"},
                "at 0.5 press PlayButton\nat 1 tap 320 300\nat 2 background 700\nat 3 clock 2026-12-25T08:00:00\n"
                "at 4 tap 200 320\nat 5 press NoSuchButton\nat 6 dump /nonexistent/brasstide/mid.json\n",
                true},
        Session{"fps144_ended_by_quit", 144, 30, {"--autoplay", "2"}, "at 3.5 quit\n", false},
        Session{"fps60_ad_and_store_answers",
                60,
                7,
                {"--autoplay", "1"},
                "at 1.5 ad interstitial loaded\nat 2 ad banner loaded\nat 2.5 ad rewarded failed\n"
                "at 3 store success coins_120\nat 4 store cancelled coins_600\nat 5 key f12\n",
                false},
        Session{"fps50_ended_by_the_escape_key", 50, 30, {"--autoplay", "2"}, "at 2.5 key escape\n", false},
        Session{"fps60_after_a_killed_write", 60, 5, {"--autoplay", "2"}, "", true, true}),
    [](const ::testing::TestParamInfo<Session>& i) { return std::string(i.param.name); });

TEST(Recording, WithoutAFileItGoesToTheDataFolder) {
    TempDir dir;
    Ran session =
        RunHeadlessTo(dir.path(), "session", {"--seed", "2", "--seconds", "2", "--autoplay", "2", "--record"});
    ASSERT_EQ(session.result.exitCode, 0) << session.result.err;
    const std::string out = session.result.out, said = "Recorded this session to ";
    // The path lies between two fixed pieces of the message. The first is 25 characters long, so
    // if it starts at 0 and the second at 60, the path is the 35 characters from 25 on. Both must
    // be found before substr may use the positions.
    const size_t at = out.find(said), end = out.find(" (its starting data files");
    ASSERT_TRUE(at != std::string::npos && end != std::string::npos) << out;
    const fs::path file = out.substr(at + said.size(), end - at - said.size());
    EXPECT_EQ(file.parent_path(), dir / "data-session" / "replays");
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(file.filename().string().rfind("session-", 0), 0u) << file;
    EXPECT_EQ(file.extension(), ".rec");
    // The starting data stands beside the recording under its full name plus ".data"; without that
    // folder a replay is refused.
    EXPECT_TRUE(fs::is_directory(file.string() + ".data"));
    Ran replay = Replay(dir.path(), file, "replay");
    EXPECT_EQ(replay.result.exitCode, 0) << replay.result.err;
    EXPECT_TRUE(replay.dump == session.dump);
}

// A game killed while recording leaves the steps of its last second or so: they replay to what
// a run of just that many frames gives.
TEST(Recording, AKilledRecorderLeavesWhatItHad) {
    TempDir dir;
    const fs::path file = dir / "killed.rec";
    // Adds up the number after each word "fixed": "fixed 120 mouse click 5 5 fixed 30" gives 150.
    // A "fixed" with no number after it, as a cut file may end, adds nothing and ends the loop,
    // since the failed read leaves the stream failed.
    auto framesIn = [](const std::string& text) {
        uint64_t frames = 0;
        std::istringstream in(text);
        std::string word;
        uint64_t n = 0;
        while (in >> word)
            if (word == "fixed" && in >> n) frames += n;
        return frames;
    };
    int polls = 0;
    // The run is far too long to end by itself, so the callback has to kill it. The poll count
    // grows only while there are fewer than 300 frames on disk, which are 5 s of play at 60 a
    // second.
    RunResult killed =
        RunGame({"--headless", "--seed", "5", "--seconds", "100000", "--autoplay", "2", "--clock",
                 "2026-12-24T09:30:00", "--data-dir", (dir / "data").string(), "--record", file.string()},
                [&](int pid) {
                    // Enough frames for a few taps, or a minute's patience.
                    if (framesIn(ReadFile(file)) >= 300 || ++polls > 240) ::kill(pid, SIGKILL);
                });
    // A process ended by a signal is reported as 128 plus the signal's number, here 128 + 9 = 137,
    // which tells the kill from a run that exited by itself.
    ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;
    // Counted again after the death, because the recorder may have written more between the last
    // poll and the kill.
    const uint64_t frames = framesIn(ReadFile(file));
    ASSERT_GE(frames, 300u) << "the recording never reached disk";

    Ran replay = Replay(dir.path(), file, "replay");
    ASSERT_EQ(replay.result.exitCode, 0) << replay.result.err;
    EXPECT_NE(replay.result.out.find("without its end"), std::string::npos) << replay.result.out;
    // With exceptions off, broken JSON gives a discarded value that is not an object, so the next
    // check fails instead of the parse throwing.
    auto dump = nlohmann::json::parse(replay.dump, nullptr, false);
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["frames"].get<uint64_t>(), frames);

    // The same options as the killed run, cut to the recorded length: 330 frames are 5.5 s.
    // to_string keeps six decimals, so 301 frames become 5.016667 s, off by far less than one
    // frame.
    Ran fresh = RunHeadlessTo(dir.path(), "fresh",
                              {"--seed", "5", "--seconds", std::to_string(static_cast<double>(frames) / 60.0),
                               "--autoplay", "2", "--clock", "2026-12-24T09:30:00"});
    ASSERT_EQ(fresh.result.exitCode, 0) << fresh.result.err;
    EXPECT_TRUE(fresh.dump == replay.dump) << "the replay of the cut recording is not the run of its frames";
}

// ---- Refusals -----------------------------------------------------------------------------

struct Refusal {
    const char* name;
    // Gets the case's own copy of the recording and the argument list, and may change either. A
    // plain function pointer is enough because the lambdas capture nothing.
    void (*spoil)(const fs::path& recording, std::vector<std::string>& args);
    // 2 where the replay is refused, 1 where it plays but ends differently.
    int exitCode;
    const char* says;
};

// The recording with its n-th line (from 1) that starts with `start` put as `with`.
std::string Edited(const std::string& text, const std::string& start, const std::string& with, int n = 1) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        // The count drops only on lines that match, because && stops at the first false part. With
        // n = 2 the first match leaves 1 and the second reaches 0 and is replaced; later matches
        // go below 0 and stay as they are. With too few matches no line is replaced.
        if (line.rfind(start, 0) == 0 && --n == 0) line = with;
        out += line + "\n";
    }
    return out;
}

class ReplayRefusal : public ::testing::TestWithParam<Refusal> {
protected:
    // One recording for every case: a session on a saved table, with a few clicks.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempDir>();
        const fs::path data = dir_->path() / "data";
        RunHeadlessTo(dir_->path(), "earlier", {"--seed", "3", "--seconds", "3", "--autoplay", "2"}, data);
        Ran session = RunHeadlessTo(
            dir_->path(), "session",
            {"--seed", "4", "--seconds", "4", "--autoplay", "2", "--record", (dir_->path() / "good.rec").string()},
            data);
        ASSERT_EQ(session.result.exitCode, 0) << session.result.err;
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static inline std::unique_ptr<TempDir> dir_;
};

TEST_P(ReplayRefusal, SaysWhatDiffers) {
    TempDir dir;
    const fs::path file = dir / "case.rec";
    fs::copy_file(dir_->path() / "good.rec", file);
    // Without the recursive option this copies the files directly in the folder but no subfolders.
    // The name must follow the copied recording's, as case.rec.data.
    fs::copy(dir_->path() / "good.rec.data", file.string() + ".data");
    // The order matters: the data folder rows reach it as args[3].
    std::vector<std::string> args{"--replay", file.string(), "--data-dir", (dir / "replay-data").string()};
    GetParam().spoil(file, args);
    RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.out << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    // Exactly one newline means the whole refusal is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayRefusal,
    ::testing::Values(
        Refusal{"another_version",
                [](const fs::path& f, std::vector<std::string>&) {
                    // The expected text stops before the running binary's own version, so the row
                    // holds when that changes.
                    WriteFile(f, Edited(ReadFile(f), "version ", "version 0.0.9"));
                },
                2, "recorded by brasstide 0.0.9; this is brasstide "},
        Refusal{"edited_settings",
                [](const fs::path& f, std::vector<std::string>&) {
                    WriteFile(f.string() + ".data/settings.json", "{}");
                },
                2, "does not match the recording: settings.json differs (recorded "},
        Refusal{"table_file_gone",
                [](const fs::path& f, std::vector<std::string>&) { fs::remove(f.string() + ".data/PlayerData.txt"); },
                2, "does not match the recording: PlayerData.txt is missing"},
        Refusal{"no_data_copy",
                [](const fs::path& f, std::vector<std::string>&) { fs::remove_all(f.string() + ".data"); },
                2, ".data is missing (it travels with the recording)"},
        Refusal{"damaged_line",
                [](const fs::path& f, std::vector<std::string>&) {
                    WriteFile(f, Edited(ReadFile(f), "fixed ", "fixed many"));
                },
                2, ": bad frame count 'many'"},
        Refusal{"not_a_recording",
                [](const fs::path& f, std::vector<std::string>&) { WriteFile(f, "at 1 tap 3 4\n"); }, 2,
                "line 1: not a brasstide recording"},
        Refusal{"a_click_moved",
                [](const fs::path& f, std::vector<std::string>&) {
                    // The line stays well formed, so the replay is not refused at the start; only
                    // the different ending gives it away.
                    WriteFile(f, Edited(ReadFile(f), "mouse click ", "mouse click 5 5", 2));
                },
                1, "the replay ended differently from the session"},
        Refusal{"data_dir_not_empty",
                [](const fs::path&, std::vector<std::string>& args) {
                    fs::create_directories(args[3]);
                    WriteFile(fs::path(args[3]) / "settings.json", "{}");
                },
                2, "is not empty: a replay plays in a fresh copy"},
        Refusal{"data_dir_a_file",
                [](const fs::path&, std::vector<std::string>& args) { WriteFile(args[3], "{}"); }, 2,
                "is not a folder"},
        Refusal{"seed_given",
                [](const fs::path&, std::vector<std::string>& args) { args.insert(args.end(), {"--seed", "9"}); }, 2,
                "--seed cannot go with --replay"}),
    [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bt::test
