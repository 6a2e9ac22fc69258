// The app: its frame is the bare scene's frame (the same phases move things the same way), and the
// content a game registers reaches the parts that use it. A log file that cannot be opened says so.
#include "engine/platform/App.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

// A box dropped onto a floor, and another slid by a tween while the plate moves by hand.
void Build(Scene& scene, TweenManager& tweens) {
    GameObject& floor = scene.CreateObject("floor");
    floor.transform().localPosition = {0, -0.5f, 0};
    floor.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = {20, 1, 20}; });
    GameObject& box = scene.CreateObject("box");
    box.transform().localPosition = {0.3f, 2, 0};
    box.transform().SetLocalEulerAngles({10, 20, 30});
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    tweens.MoveTo(scene.CreateObject("slid"), {4, 1, -2}, 0.7f, Ease::InOutSine);
}

std::vector<glm::vec3> Positions(const Scene& scene) {
    std::vector<glm::vec3> out;
    for (const GameObject* o : scene.Objects()) out.push_back(o->transform().Position());
    return out;
}

TEST(App, ItsFrameIsTheBareScenesFrame) {
    test::TempDir dir;
    App app(test::TestAppOptions(dir.path()));
    app.RegisterScene("Drop", [](App& a, Scene& scene) { Build(scene, a.tweens()); });
    ASSERT_TRUE(app.LoadSceneNow("Drop"));
    test::BareScene bare;
    Build(bare.scene, bare.tweens);
    for (uint64_t frame = 1; frame <= 45; ++frame) {
        app.FixedFrame(frame, 60);
        bare.Frame();
    }
    const std::vector<glm::vec3> inApp = Positions(app.scene()), inBare = Positions(bare.scene);
    ASSERT_EQ(inApp.size(), 3u);
    EXPECT_EQ(inApp, inBare);
    EXPECT_LT(inApp[1].y, 1.0f) << "the box fell";
    EXPECT_EQ(inApp[2], glm::vec3(4, 1, -2)) << "the tween arrived";
}

TEST(App, RegisteredCuesReachEveryAudioDevice) {
    test::TempDir dir;
    App app(test::TestAppOptions(dir.path()));
    EXPECT_EQ(app.audio().CueLength("Beep"), 0.0f) << "no cues before the game gives them";
    audio::RecipeTable cues;
    cues.Add({.name = "Beep", .layers = {{.length = 0.25f, .freq = 880}}});
    app.SetCues(cues);
    EXPECT_FLOAT_EQ(app.audio().CueLength("Beep"), 0.25f);
    app.SetAudio(std::make_unique<RecordingAudio>());  // as the window does once its device is open
    EXPECT_FLOAT_EQ(app.audio().CueLength("Beep"), 0.25f);
    EXPECT_NE(app.audio().Cues().Find("Beep"), nullptr);
    app.SetAudio(nullptr);  // ignored: the app keeps a device
    EXPECT_FLOAT_EQ(app.audio().CueLength("Beep"), 0.25f);
}

// A folder where the log file should be: the log says the file is not kept, and only once.
TEST(App, ALogFileThatCannotBeOpenedIsReported) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "brasstide.log" / "inside");
    App::Options options = test::TestAppOptions(dir.path());
    options.logToFile = true;
    App app(options);
    int said = 0;
    for (const LogEntry& e : app.log.Entries())
        said += e.level == LogLevel::Error &&
                e.text.starts_with("log file: cannot open the log file in \"" + dir.path().string() + "\"");
    EXPECT_EQ(said, 1);
}

TEST(App, AStartRemovesWhatAnInterruptedWriteLeftInTheDataFolder) {
    test::TempDir dir;
    const auto left = dir / (".PlayerData.txt.tmp-" + std::to_string(test::EndedProcessId()) + "-4");
    test::WriteFile(left, "{\"Coins\": [");
    App app(test::TestAppOptions(dir.path()));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(
        app.log.Contains("data folder: removed 1 temporary file(s) left by a write that a crash or a kill "
                         "interrupted"));
}

}  // namespace
}  // namespace bt
