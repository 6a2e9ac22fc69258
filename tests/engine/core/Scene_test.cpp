// Scene objects, lifecycle order, messages, delayed calls and destruction.
#include "engine/core/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

using ::testing::ElementsAre;

std::vector<std::string>* gCalls = nullptr;

class Recorder : public Cloneable<Recorder, Behaviour> {
public:
    std::string id = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    bool OnMessage(std::string_view m) override { return Dispatch(*this, m, {{"Ping", &Recorder::Ping}}); }
    void Ping() { Note("Ping"); }
    void Note(const std::string& what) {
        if (gCalls) gCalls->push_back(id + "." + what);
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    void TearDown() override { gCalls = nullptr; }
    std::vector<std::string> calls;
    test::BareScene s;
};

TEST_F(SceneTest, LifecycleRunsInCreationOrder) {
    s.scene.BeginBuild();
    auto& a = s.scene.CreateObject("a");
    a.AddComponentWith<Recorder>([](Recorder& r) { r.id = "a"; });
    auto& b = s.scene.CreateObject("b");
    b.AddComponentWith<Recorder>([](Recorder& r) { r.id = "b"; });
    EXPECT_TRUE(calls.empty()) << "nothing wakes while the scene is being built";
    s.scene.EndBuild();
    s.Frame();
    EXPECT_THAT(calls, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update",
                                   "b.Update"));
}

TEST_F(SceneTest, ObjectCreatedMidFrameStartsBeforeNextFrame) {
    s.Frame();
    auto& a = s.scene.CreateObject("late");
    a.AddComponentWith<Recorder>([](Recorder& r) { r.id = "late"; });
    EXPECT_THAT(calls, ElementsAre("late.Awake", "late.OnEnable"));
    s.Frame();
    EXPECT_THAT(calls, ElementsAre("late.Awake", "late.OnEnable", "late.Start", "late.Update"));
}

TEST_F(SceneTest, DestroyTakesEffectAtEndOfFrameAndStaleRefsGoNull) {
    auto& a = s.scene.CreateObject("a");
    auto& r = a.AddComponent<Recorder>();
    Ref<Recorder> ref(&r);
    ObjectRef objRef = a.Ref();
    s.Frame();
    s.scene.Destroy(a);
    EXPECT_TRUE(ref) << "still reachable until the end of the frame";
    EXPECT_EQ(s.scene.Find("a"), nullptr) << "but skipped by lookups";
    EXPECT_FALSE(a.SendMessage("Ping")) << "and hears no messages";
    s.scene.EndOfFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(objRef.Get(), nullptr);
    // A new object reusing the slot must not revive the old handle.
    s.scene.CreateObject("b");
    EXPECT_EQ(objRef.Get(), nullptr);
    EXPECT_EQ(calls.back(), "r.OnDestroy");
}

TEST_F(SceneTest, HidingAnObjectDisablesItsChildren) {
    auto& parent = s.scene.CreateObject("p");
    auto& child = s.scene.CreateObject("c", &parent);
    child.AddComponent<Recorder>();
    s.Frame();
    calls.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    s.Frame();
    parent.SetActive(true);
    EXPECT_THAT(calls, ElementsAre("r.OnDisable", "r.OnEnable"));
}

TEST_F(SceneTest, UnknownDelayedCallIsLoggedNotFatal) {
    auto& a = s.scene.CreateObject("a");
    auto& r = a.AddComponent<Recorder>();
    r.Invoke("Ping", 0.5);
    r.Invoke("Nope", 0.1);
    s.Frames(6);
    EXPECT_TRUE(s.log.Contains("Trying to Invoke method: Recorder.Nope couldn't be called."));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Ping"), 0);
    s.Frames(30);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Ping"), 1);
}

}  // namespace
}  // namespace bt

namespace bt {
namespace {

TEST_F(SceneTest, ComponentHiddenBeforeItsFirstFrameStartsWhenShownAgain) {
    s.Frame();
    auto& a = s.scene.CreateObject("popup");
    a.AddComponentWith<Recorder>([](Recorder& r) { r.id = "p"; });
    a.SetActive(false);  // woken, then hidden before it ever started
    s.Frame();
    a.SetActive(true);
    s.Frame();
    EXPECT_THAT(calls, ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start", "p.Update"));
}

}  // namespace
}  // namespace bt
