// Window sessions replay headless: frames of uneven length, SDL's pointer events and a trip to
// the background recorded by the window's own loop end in the same state when the binary plays
// them back; a replay's screenshot shows the very picture the session's screenshot did.
#include <SDL.h>
#include <gtest/gtest.h>

#include "apps/brasstide/HeadlessRunner.h"
#include "apps/brasstide/Recorder.h"
#include "apps/brasstide/RunDriver.h"
#include "engine/platform/App.h"
#include "game/startup/Game.h"
#include "support/GuiFixture.h"
#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

RunResult ReplayHeadless(const fs::path& recording, const fs::path& dir) {
    return RunGame({"--replay", recording.string(), "--data-dir", (dir / "replay-data").string(), "--dump-state",
                    (dir / "replay.json").string()});
}

TEST(WindowReplay, ARealTimeSessionReplaysHeadlessToTheSameState) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    TempDir dir;
    RunResult session = RunGame({"--seconds", "3", "--autoplay", "3", "--seed", "5", "--size", "360x640", "--data-dir",
                                 (dir / "data").string(), "--record", (dir / "s.rec").string(), "--dump-state",
                                 (dir / "session.json").string()});
    ASSERT_EQ(session.exitCode, 0) << session.err;
    const std::string recording = ReadFile(dir / "s.rec");
    ASSERT_NE(recording.find("\nstart\n"), std::string::npos) << recording;
    EXPECT_EQ(recording.find("\nfixed "), std::string::npos) << "a window's frames are its own, not fixed ones";

    RunResult replay = ReplayHeadless(dir / "s.rec", dir.path());
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_NE(replay.out.find("it ends as the session did"), std::string::npos) << replay.out;
    EXPECT_TRUE(ReadFile(dir / "replay.json") == ReadFile(dir / "session.json")) << "the state dumps differ";
    EXPECT_TRUE(ReadFile(dir / "replay-data" / "PlayerData.txt") == ReadFile(dir / "data" / "PlayerData.txt"));
}

TEST(WindowReplay, AReplaysScreenshotIsTheSessionsPicture) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    TempDir dir;
    RunResult session = RunGame({"--seconds", "2", "--autoplay", "3", "--seed", "6", "--size", "360x640", "--data-dir",
                                 (dir / "data").string(), "--record", (dir / "s.rec").string(), "--screenshot",
                                 (dir / "session.png").string()});
    ASSERT_EQ(session.exitCode, 0) << session.err;
    RunResult replay = RunGame({"--replay", (dir / "s.rec").string(), "--seconds", "2", "--screenshot",
                                (dir / "replay.png").string(), "--data-dir", (dir / "replay-data").string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const std::string shot = ReadFile(dir / "session.png");
    ASSERT_GT(shot.size(), 1000u);
    EXPECT_TRUE(ReadFile(dir / "replay.png") == shot) << "the replay shows another picture at the same moment";
    // And the whole recording replays headless as well.
    RunResult headless = ReplayHeadless(dir / "s.rec", dir / "again");
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
}

// The window's own loop, in this process: SDL pointer events and a lost focus (the game in the
// background and back) are recorded from the event pump; the binary replays them.
class WindowRecording : public GuiTest {};

TEST_F(WindowRecording, PointerEventsAndTheBackgroundReplay) {
    TempDir dir;
    const fs::path data = dir / "data";
    const fs::path file = dir / "window.rec";
    runner::RunOptions run;
    run.clock = LocalDateTime::ParseIso("2026-12-24T09:30:00");
    std::string error;
    auto recorder = runner::Recorder::Begin(file, data, &error);
    ASSERT_TRUE(recorder) << error;

    App::Options o = TestAppOptions(data);
    o.headless = false;
    o.waitForLoads = true;  // as the window run does when it records
    o.seed = 9;
    const glm::ivec2 pixels = window().PixelSize();
    o.screenWidth = pixels.x;
    o.screenHeight = pixels.y;
    App app(o);
    ASSERT_TRUE(recorder->Attach(app, runner::RecordingHeaderFor(run, o, o.language, pixels), &error)) << error;
    recorder->Add(runner::StartStep{});
    runner::StartGame(app, run);
    runner::RunDriver driver(app, {}, 0, false, o.seed);
    driver.SetRecorder(recorder.get());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    int frames = 0, pauses = 0, resumes = 0, mainSince = -1;
    auto push = [&](Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
        }
        SDL_PushEvent(&e);
    };
    auto focus = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    app.onGuiPass = [&] {
        ++frames;
        if (mainSince < 0 && app.SceneName() == game::kMainScene) mainSince = frames;
        if (mainSince < 0) return;
        const int f = frames - mainSince;
        const glm::vec2 scale = glm::vec2(window().WindowSize()) / glm::vec2(pixels);
        const glm::vec2 play = game::TapZoneCentre(app).value() * scale;
        if (f == 5) push(SDL_MOUSEBUTTONDOWN, play);  // onto the start screen's button, or the table
        if (f == 6) push(SDL_MOUSEBUTTONUP, play);
        if (f == 10) focus(SDL_WINDOWEVENT_FOCUS_LOST);
        if (f == 15) {
            push(SDL_MOUSEBUTTONDOWN, play);
            push(SDL_MOUSEMOTION, play + glm::vec2(12, 3));
        }
        if (f == 17) push(SDL_MOUSEBUTTONUP, play + glm::vec2(12, 3));
        if (f == 30) app.RequestQuit();
    };
    DesktopWindow::RunOptions ro;
    ro.seconds = 60;  // a safety net
    // The window's own lines (its drawing level, its frame times) reach the game's log as the
    // binary's do: recorded, so that the replay ends with the same log.
    Log windowLines;
    bool recording = true;
    windowLines.AddSink([&](const LogEntry& e) {
        if (recording) recorder->Add(runner::LogStep{e.level, e.text});
        app.log.Write(e.level, e.text);
    });
    ro.log = &windowLines;
    ro.beforeFrame = [&](double t) { driver.BeforeFrame(t); };
    ro.afterFrame = [&] { driver.AfterFrame(); };
    ro.paused = [&] {
        ++pauses;
        recorder->Add(runner::PauseStep{});
        focus(SDL_WINDOWEVENT_FOCUS_GAINED);  // back at the next turn of the loop
    };
    ro.away = [&](double seconds) { recorder->Add(runner::AwaySeconds{seconds}); };
    ro.resumed = [&] {
        ++resumes;
        recorder->Add(runner::ResumeStep{});
    };
    ro.ended = [&] {
        recording = false;
        ASSERT_TRUE(runner::WriteStateDump(app, dir / "session.json", &error)) << error;
        ASSERT_TRUE(recorder->Finish(app, &error)) << error;
    };
    EXPECT_EQ(window().Run(app, ro), 0);
    ASSERT_EQ(pauses, 1);
    ASSERT_EQ(resumes, 1);

    const std::string text = ReadFile(file);
    for (const char* line : {"\nmouse down ", "\nmouse move ", "\nmouse up ", "\npause\n", "\naway ", "\nresume\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from\n" << text;
    RunResult replay = ReplayHeadless(file, dir.path());
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_TRUE(ReadFile(dir / "replay.json") == ReadFile(dir / "session.json")) << "the state dumps differ";
}

}  // namespace
}  // namespace bt::test
