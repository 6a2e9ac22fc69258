// The frame's phases: every part runs in the app's order, a driver's steps land right after their
// phase, and cameras follow the loop's screen size.
#include "engine/platform/FrameLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

using ::testing::ElementsAre;

// Notes every callback it gets, and in Start sets up one of each kind of scheduled work.
class Phases : public Cloneable<Phases, Behaviour> {
public:
    // Both pointers are borrowed from the test and must be set before Start runs, since Start and
    // the callbacks use them without a null check. The AddComponentWith setup below does that.
    std::vector<std::string>* seen = nullptr;
    TweenManager* tweens = nullptr;

    // Each piece of work set up here lands in a different phase. The Invoke with delay 0 runs
    // among the scheduled work of the same frame, the tween of length 0 finishes in that frame's
    // tween phase, and the coroutine waits until the next frame.
    void Start() override {
        seen->push_back("Start");
        StartCoroutine(Sequence());
        Invoke("Ping", 0);
        tweens->MoveTo(gameObject(), {0, 5, 0}, 0.0f, Ease::Linear, [this] { seen->push_back("tween done"); });
    }
    void Update() override { seen->push_back("Update"); }
    void OnGUI() override {
        seen->push_back("OnGUI");
        // The second pass ends the object's life from inside its own callback. OnDestroy is
        // expected only after "after Gui", so the removal waits for the end of the frame and the
        // GUI phase finishes first.
        if (++passes == 2) scene().Destroy(gameObject());
    }
    void OnCollisionEnter(const Collision&) override { seen->push_back("collision"); }
    void OnDestroy() override { seen->push_back("OnDestroy"); }
    // Ping is not virtual, so the text given to Invoke reaches it through this table; a method
    // left out of the table can't be called by name.
    bool OnMessage(std::string_view m) override { return Dispatch(*this, m, {{"Ping", &Phases::Ping}}); }
    void Ping() { seen->push_back("Ping"); }

private:
    Task Sequence() {
        co_await NextFrame{};
        seen->push_back("sequence");
    }
    int passes = 0;
};

TEST(FrameLoop, RunsEveryPhaseInTheAppsOrder) {
    test::BareScene s;
    std::vector<std::string> seen;
    // The phase is captured by value because the loop variable is gone by the time the step runs,
    // while the list must be shared by reference.
    for (FramePhase phase : kFramePhases)
        s.loop.After(phase, [&, phase] { seen.push_back("after " + std::string(FramePhaseName(phase))); });
    GameObject& floor = s.scene.CreateObject("floor");
    floor.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = {10, 1, 10}; });
    GameObject& box = s.scene.CreateObject("box");
    box.transform().localPosition = {0, 0.9f, 0};  // already touching: the first tick reports it
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    box.AddComponentWith<Phases>([&](Phases& p) {
        p.seen = &seen;
        p.tweens = &s.tweens;
    });

    s.Frame();
    EXPECT_THAT(seen, ElementsAre("after Input", "after Wake", "Start", "after Start", "after Pointer", "collision",
                                  "after Physics", "Update", "after Update", "Ping", "after Scheduled", "tween done",
                                  "after Tweens", "OnGUI", "after Gui", "after EndOfFrame"));
    // Cleared so that the second list holds one frame alone. Start, the collision, Ping and the
    // tween's end must not come again, and "sequence" appears between Update and "after
    // Scheduled".
    seen.clear();
    s.Frame();
    EXPECT_THAT(seen, ElementsAre("after Input", "after Wake", "after Start", "after Pointer", "after Physics",
                                  "Update", "after Update", "sequence", "after Scheduled", "after Tweens", "OnGUI",
                                  "after Gui", "OnDestroy", "after EndOfFrame"));
}

TEST(FrameLoop, PhysicsAndTweensMoveThingsInABareScene) {
    test::BareScene s;
    GameObject& falling = s.scene.CreateObject("falling");
    falling.transform().localPosition = {0, 10, 0};
    falling.AddComponent<BoxCollider>();
    falling.AddComponent<Rigidbody>();
    GameObject& slid = s.scene.CreateObject("slid");
    s.tweens.MoveTo(slid, {4, 0, 0}, 0.5f, Ease::Linear);
    // Thirty frames make the half second that the slide lasts, so it must end exactly on its
    // target. A free fall of that time at 9.81 covers about 1.2 units, which takes the box from 10
    // to below 9.
    s.Frames(30);
    EXPECT_LT(falling.transform().Position().y, 9.0f) << "gravity acted over half a second";
    EXPECT_EQ(slid.transform().Position(), glm::vec3(4, 0, 0));
}

TEST(FrameLoop, CamerasFollowTheScreenSize) {
    test::BareScene s;
    Camera& camera = s.scene.CreateObject("camera").AddComponent<Camera>();
    s.loop.screenSize = glm::ivec2(300, 500);
    // The new size is only stored in the loop until a frame runs, so the camera is read after the
    // frame.
    s.Frame();
    EXPECT_EQ(camera.PixelWidth(), 300);
    EXPECT_EQ(camera.PixelHeight(), 500);
    s.loop.screenSize = glm::ivec2(480, 270);
    s.Frame();
    EXPECT_EQ(camera.PixelWidth(), 480);
    EXPECT_EQ(s.scene.ScreenSize(), glm::ivec2(480, 270));
}

TEST(FrameLoop, AStepGivenAgainReplacesTheOldOne) {
    test::BareScene s;
    int first = 0, second = 0;
    s.loop.After(FramePhase::Update, [&] { ++first; });
    // A phase holds one step: this call drops the first lambda before any frame has run, so its
    // counter stays 0 while the second counts both frames.
    s.loop.After(FramePhase::Update, [&] { ++second; });
    s.Frames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

}  // namespace
}  // namespace bt
