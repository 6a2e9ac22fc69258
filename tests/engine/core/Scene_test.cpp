// Scene objects, lifecycle order, messages, delayed calls, timed sequences, template copies,
// destruction and clearing. Sections follow Scene.h: objects; lifecycle; scheduler; copies;
// destruction and clearing.
#include "engine/core/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

using ::testing::ElementsAre;

// Where Recorder writes its notes. Being global, it also reaches recorders that the scene makes by
// copying a template. It is null outside a running SceneTest.
std::vector<std::string>* gCalls = nullptr;

// Notes each lifecycle call as "id.Call", so a test can compare the whole order at once. It
// overrides Update but not OnGUI, and the FrameCalls test counts on that.
class Recorder : public Cloneable<Recorder, Behaviour> {
public:
    // Set it in the AddComponentWith callback, which runs before Awake; set after the component is
    // added, it would come too late for the Awake and OnEnable notes.
    std::string id = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Only names in this table can be reached by SendMessage or Invoke. "Nope" is left out, and
    // the test of unknown delayed calls relies on it.
    bool OnMessage(std::string_view m) override { return Dispatch(*this, m, {{"Ping", &Recorder::Ping}}); }
    void Ping() { Note("Ping"); }
    void Note(const std::string& what) {
        if (gCalls) gCalls->push_back(id + "." + what);
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    // Runs before the fixture's members are destroyed, so whatever recorders note while the scene
    // is torn down is dropped.
    void TearDown() override { gCalls = nullptr; }
    // Declared before the scene and so destroyed after it: Sequencer and Caller components keep a
    // pointer to this vector.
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
    // Awake and OnEnable run as a pair for one object before the next object's turn, whereas all
    // Starts come before the first Update.
    EXPECT_THAT(calls, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update",
                                   "b.Update"));
}

TEST_F(SceneTest, ObjectCreatedMidFrameStartsBeforeNextFrame) {
    s.Frame();
    auto& a = s.scene.CreateObject("late");
    a.AddComponentWith<Recorder>([](Recorder& r) { r.id = "late"; });
    // Outside a build, Awake and OnEnable run while the component is being added; Start waits for
    // the next frame.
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
    // Called directly rather than through a whole frame, so only the freeing step runs here.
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
    // Drops the notes of the first frame, so the list below holds only what hiding and showing
    // cause.
    calls.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Hiding the parent leaves the child's own flag alone, which is why showing the parent brings
    // the child back.
    EXPECT_TRUE(child.ActiveSelf());
    // A frame spent hidden must add no Update note.
    s.Frame();
    parent.SetActive(true);
    EXPECT_THAT(calls, ElementsAre("r.OnDisable", "r.OnEnable"));
}

TEST_F(SceneTest, UnknownDelayedCallIsLoggedNotFatal) {
    auto& a = s.scene.CreateObject("a");
    auto& r = a.AddComponent<Recorder>();
    r.Invoke("Ping", 0.5);
    r.Invoke("Nope", 0.1);
    // Six frames of 1/60 s reach 0.1 s, when Nope falls due; Ping waits until 0.5 s.
    s.Frames(6);
    EXPECT_TRUE(s.log.Contains("Trying to Invoke method: Recorder.Nope couldn't be called."));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Ping"), 0);
    // 36 frames in all make 0.6 s, past Ping's time, so the failed call did not hold up the other
    // one.
    s.Frames(30);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Ping"), 1);
}

// ---- Lifecycle: the frame walks ----------------------------------------------------------------

class GuiOnly : public Cloneable<GuiOnly, Behaviour> {
public:
    // The empty body is enough: FrameCalls goes by which calls a class declares, not by what they
    // do.
    void OnGUI() override {}
};
class Plain : public Cloneable<Plain, Behaviour> {};
class RecorderKind : public Cloneable<RecorderKind, Recorder> {};  // inherits Recorder's Update
class UncopiedKind : public Recorder {                             // no Cloneable of its own
public:
    void OnGUI() override {}
};

TEST(FrameCalls, AClassIsWalkedForTheCallsItOrAnAncestorDeclares) {
    EXPECT_EQ(Recorder().FrameCalls(), Component::kUpdateCall);
    EXPECT_EQ(GuiOnly().FrameCalls(), Component::kGuiCall);
    EXPECT_EQ(Plain().FrameCalls(), 0u);
    EXPECT_EQ(RecorderKind().FrameCalls(), Component::kUpdateCall);
    // Both bits are expected, the inherited Update and its own OnGUI, although the Cloneable it
    // inherits was given Recorder and not this class.
    EXPECT_EQ(UncopiedKind().FrameCalls(), Component::kUpdateCall | Component::kGuiCall);
}

// Makes a component on another object while updating, and destroys a third object.
class Maker : public Cloneable<Maker, Behaviour> {
public:
    // Both pointers must be set before the first Update. The test picks an object whose turn has
    // passed for `older` and one whose turn is still to come for `victim`.
    GameObject* older = nullptr;
    GameObject* victim = nullptr;
    bool done = false;
    void Update() override {
        // Runs once only: the victim is freed at the end of that frame, so a second pass would use
        // a dangling pointer.
        if (done) return;
        done = true;
        older->AddComponentWith<Recorder>([](Recorder& r) { r.id = "added"; });
        s().Destroy(*victim);
    }
    Scene& s() const { return scene(); }
};

TEST_F(SceneTest, LookupsByTypeFollowCreationOrderAsComponentsComeAndGo) {
    auto& a = s.scene.CreateObject("a");
    auto* ra = &a.AddComponent<Recorder>();
    auto& b = s.scene.CreateObject("b");
    b.AddComponent<Plain>();
    auto& c = s.scene.CreateObject("c");
    auto* rc = &c.AddComponent<Recorder>();
    EXPECT_THAT(s.scene.FindObjectsOfType<Recorder>(), ElementsAre(ra, rc));
    auto* rb = &b.AddComponent<Recorder>();  // on an older object: takes its place before c's
    auto& d = s.scene.CreateObject("d");
    // Added as a derived type, yet found by a lookup for Recorder.
    Recorder* rd = &d.AddComponent<RecorderKind>();
    EXPECT_THAT(s.scene.FindObjectsOfType<Recorder>(), ElementsAre(ra, rb, rc, rd));
    a.SetActive(false);
    // a comes first in creation order but is hidden, so the default lookup moves on to b.
    EXPECT_EQ(s.scene.FindObjectOfType<Recorder>(), rb);
    EXPECT_EQ(s.scene.FindObjectOfType<Recorder>(/*includeInactive=*/true), ra);
    s.scene.Destroy(c);
    // This marks only the component, not its object b, so lookups still return rb until the end of
    // the frame. rc drops out at once because its whole object is marked.
    s.scene.Destroy(*rb);
    EXPECT_THAT(s.scene.FindObjectsOfType<Recorder>(), ElementsAre(rb, rd)) << "a marked object is skipped at once";
    s.scene.EndOfFrame();
    // Inactive objects are included here, so ra on the hidden a is listed again, while rb and rc
    // have been freed.
    EXPECT_THAT(s.scene.FindObjectsOfType<Recorder>(true), ElementsAre(ra, rd));
    EXPECT_THAT(s.scene.FindObjectsOfType<Plain>(), ElementsAre(b.GetComponent<Plain>()));
}

TEST_F(SceneTest, UpdatesFollowCreationOrderAsComponentsComeAndGo) {
    // The objects are made in the order a, maker, victim, b, which puts maker's turn after `older`
    // and before `victim`.
    auto& a = s.scene.CreateObject("a");
    a.AddComponentWith<Recorder>([](Recorder& r) { r.id = "a"; });
    auto& maker = s.scene.CreateObject("maker");
    auto& victim = s.scene.CreateObject("victim");
    victim.AddComponentWith<Recorder>([](Recorder& r) { r.id = "victim"; });
    auto& b = s.scene.CreateObject("b");
    b.AddComponentWith<Recorder>([](Recorder& r) { r.id = "b"; });
    // Maker is added last of all, but it still updates on its object's turn, ahead of victim;
    // otherwise victim.Update would appear below.
    maker.AddComponentWith<Maker>([&](Maker& m) {
        m.older = &a;
        m.victim = &victim;
    });
    s.Frame();
    // Returns the Update notes made since the last call and clears the list, so each check covers
    // just the frames in between.
    auto updates = [&] {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.ends_with(".Update")) out.push_back(c);
        calls.clear();
        return out;
    };
    // The component made mid-walk waits for the next frame; the object destroyed mid-walk gets
    // no later call.
    EXPECT_THAT(updates(), ElementsAre("a.Update", "b.Update"));
    s.Frame();
    EXPECT_THAT(updates(), ElementsAre("a.Update", "added.Update", "b.Update")) << "on its object's turn";
    auto& c = s.scene.CreateObject("c");
    c.AddComponentWith<Recorder>([](Recorder& r) { r.id = "c"; });
    // a now carries two recorders, "a" and "added". Both must fall silent in the coming frame,
    // although the object is freed only at its end.
    s.scene.Destroy(a);
    s.Frame();
    EXPECT_THAT(updates(), ElementsAre("b.Update", "c.Update"));
    // Runs again once a has been freed, to show that removing its entries left the order of the
    // rest intact.
    s.Frame();
    EXPECT_THAT(updates(), ElementsAre("b.Update", "c.Update"));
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
    // Start must not be used up in this frame: it stays pending while the object is hidden and
    // runs once the object is shown, after the second OnEnable.
    s.Frame();
    a.SetActive(true);
    s.Frame();
    EXPECT_THAT(calls, ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start", "p.Update"));
}

}  // namespace
}  // namespace bt

namespace bt {
namespace {

// ---- Scheduler: timed sequences -------------------------------------------------------------

// Runs named sequences that note each step they reach; one may start another mid-step.
class Sequencer : public Cloneable<Sequencer, Behaviour> {
public:
    // Must be set before a sequence takes its first step, since the steps write through it
    // unchecked. It points to a vector owned by the test.
    std::vector<std::string>* out = nullptr;
    // `name` is taken by value so that the coroutine keeps its own copy. A reference to the
    // caller's temporary string would dangle after the first wait.
    Task Steps(std::string name, int steps) {
        for (int i = 1; i <= steps; ++i) {
            // The wait comes before the note, so starting a sequence writes nothing and step i
            // appears in the i-th frame after the start.
            co_await NextFrame{};
            out->push_back(name + std::to_string(i));
            // Starts D while the scheduler is in the middle of resuming sequences, so its list of
            // sequences grows during the walk.
            if (name == "B" && i == 1) StartCoroutine(Steps("D", 2));
        }
    }
    Task After(std::string name, double seconds) {
        co_await WaitSeconds{seconds};
        out->push_back(name);
    }
};

TEST_F(SceneTest, TimedSequencesResumeInTheOrderTheyStarted) {
    auto& o = s.scene.CreateObject("o");
    auto& q = o.AddComponentWith<Sequencer>([&](Sequencer& x) { x.out = &calls; });
    s.Frame();
    q.StartCoroutine(q.Steps("A", 2));
    q.StartCoroutine(q.Steps("B", 2));
    q.StartCoroutine(q.Steps("C", 2));
    // Frame 1 gives A1 B1 C1 and starts D, frame 2 gives A2 B2 C2 D1, and frame 3 has only D2
    // left.
    s.Frames(3);
    // D runs up to its first wait at once and then takes its turn after the ones before it.
    EXPECT_THAT(calls, ElementsAre("A1", "B1", "C1", "A2", "B2", "C2", "D1", "D2"));
    EXPECT_EQ(s.scene.RunningTasks(), 0u) << "finished sequences are gone";
}

TEST_F(SceneTest, SequencesDueInOneFrameResumeInStartOrderNotByTheirWaits) {
    auto& q = s.scene.CreateObject("o").AddComponentWith<Sequencer>([&](Sequencer& x) { x.out = &calls; });
    q.StartCoroutine(q.After("slow", 0.03));  // frames come every 1/60 s: both are due in frame 2
    q.StartCoroutine(q.After("quick", 0.02));
    // Frame 2 ends at about 0.033 s, past 0.03 and 0.02 but short of 0.04, so this one resumes in
    // frame 3, at 0.05 s.
    q.StartCoroutine(q.After("late", 0.04));
    s.Frame();
    EXPECT_TRUE(calls.empty());
    s.Frame();
    EXPECT_THAT(calls, ElementsAre("slow", "quick"));
    s.Frame();
    EXPECT_THAT(calls, ElementsAre("slow", "quick", "late"));
}

TEST_F(SceneTest, TimedSequencesStopWhenTheirObjectIsHiddenOrDestroyed) {
    // A destroyed behaviour goes at the end of the frame: its sequence takes that frame's step.
    const struct {
        const char* how;
        // A plain function pointer, so the lambdas in the table cannot capture; the scene and
        // objects of the case are passed in.
        void (*act)(Scene&, GameObject& parent, GameObject& self);
        std::vector<std::string> steps;  // over the three frames after
    } cases[] = {
        {"hidden", [](Scene&, GameObject&, GameObject& o) { o.SetActive(false); }, {"s1"}},
        {"parent hidden", [](Scene&, GameObject& p, GameObject&) { p.SetActive(false); }, {"s1"}},
        {"destroyed", [](Scene& sc, GameObject&, GameObject& o) { sc.Destroy(o); }, {"s1"}},
        {"parent destroyed", [](Scene& sc, GameObject& p, GameObject&) { sc.Destroy(p); }, {"s1"}},
        {"behaviour destroyed",
         [](Scene& sc, GameObject&, GameObject& o) { sc.Destroy(*o.GetComponent<Sequencer>()); },
         {"s1", "s2"}},
        {"behaviour disabled",
         [](Scene&, GameObject&, GameObject& o) { o.GetComponent<Sequencer>()->SetEnabled(false); },
         {"s1", "s2", "s3", "s4"}},
    };
    for (const auto& c : cases) {
        // Every case gets a scene of its own, so RunningTasks counts just the one sequence under
        // test.
        test::BareScene b;
        std::vector<std::string> out;
        auto& parent = b.scene.CreateObject("parent");
        auto& o = b.scene.CreateObject("o", &parent);
        auto& q = o.AddComponentWith<Sequencer>([&](Sequencer& x) { x.out = &out; });
        q.StartCoroutine(q.Steps("s", 5));
        const ObjectRef alive = o.Ref();
        // Takes the first step, s1, before the action, so every case stops or goes on from the
        // same point.
        b.Frame();
        c.act(b.scene, parent, o);
        b.Frames(3);
        EXPECT_EQ(out, c.steps) << c.how;
        // One step before the action and three frames after it make four notes when nothing stops
        // the sequence; fewer mean that it was stopped.
        const bool stops = c.steps.size() < 4;
        EXPECT_EQ(b.scene.RunningTasks(), stops ? 0u : 1u) << c.how;
        // In the destroyed cases both o and q are dangling references by now, so the rest is only
        // for objects that still live.
        if (!alive) continue;
        parent.SetActive(true);
        o.SetActive(true);
        b.Frames(3);
        // The sequence that survived its behaviour being disabled takes its fifth and last step
        // here; the stopped ones keep the count they had.
        EXPECT_EQ(out.size(), stops ? c.steps.size() : 5u) << c.how << ": a stopped sequence does not come back";
    }
}

TEST_F(SceneTest, ASequenceCannotStartOnAHiddenObject) {
    auto& o = s.scene.CreateObject("popup");
    auto& q = o.AddComponentWith<Sequencer>([&](Sequencer& x) { x.out = &calls; });
    o.SetActive(false);
    q.StartCoroutine(q.Steps("s", 1));
    EXPECT_TRUE(s.log.Contains("Coroutine couldn't be started because the game object 'popup' is inactive!"));
    // Showing the object must not start the refused sequence late. A kept one would write s1
    // within the two frames that follow.
    o.SetActive(true);
    s.Frames(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(s.scene.RunningTasks(), 0u);
}

// ---- Scheduler: delayed calls ---------------------------------------------------------------

class Caller : public Cloneable<Caller, Behaviour> {
public:
    std::vector<std::string>* out = nullptr;
    bool OnMessage(std::string_view m) override {
        // Invoke finds its target by name through this table, so a method missing here could not
        // be called with a delay.
        return Dispatch(*this, m, {{"A", &Caller::A}, {"B", &Caller::B}, {"C", &Caller::C}});
    }
    void A() { out->push_back("A"); }
    void B() { out->push_back("B"); }
    void C() { out->push_back("C"); }
};

TEST_F(SceneTest, DelayedCallsRunOnceEarliestFirstTiesInCallOrder) {
    auto& c = s.scene.CreateObject("o").AddComponentWith<Caller>([&](Caller& x) { x.out = &calls; });
    // Queued first but due in the third frame, at 0.05 s, so it comes out last: the due time
    // outranks the order of the calls.
    c.Invoke("A", 0.045);
    c.Invoke("C", 0.02);
    c.Invoke("B", 0.02);
    c.Invoke("A", -1);  // a negative delay is the next run of delayed calls
    s.Frame();
    EXPECT_THAT(calls, ElementsAre("A"));
    s.Frame();  // t = 1/30: C and B are due, at the same time
    EXPECT_THAT(calls, ElementsAre("A", "C", "B"));
    s.Frames(10);
    EXPECT_THAT(calls, ElementsAre("A", "C", "B", "A"));
    // Without a name this asks for any pending call, so calls that have run must have left the
    // queue.
    EXPECT_FALSE(c.IsInvoking());
}

TEST_F(SceneTest, CancellingByNameOrAll) {
    auto& c = s.scene.CreateObject("o").AddComponentWith<Caller>([&](Caller& x) { x.out = &calls; });
    c.Invoke("A", 0.1);
    c.Invoke("B", 0.1);
    c.Invoke("B", 0.2);
    // Removes both pending B calls, the one due at 0.1 s and the one at 0.2 s, and leaves A alone.
    c.CancelInvoke("B");
    EXPECT_TRUE(c.IsInvoking("A"));
    EXPECT_FALSE(c.IsInvoking("B"));
    // 20 frames make a third of a second, beyond every delay set above, so a call that escaped
    // cancelling would show up.
    s.Frames(20);
    EXPECT_THAT(calls, ElementsAre("A"));
    c.Invoke("A", 0.1);
    c.Invoke("C", 0.1);
    c.CancelInvoke();
    EXPECT_FALSE(c.IsInvoking());
    s.Frames(20);
    // The single A is still the one from the first half; the second round adds nothing.
    EXPECT_THAT(calls, ElementsAre("A"));
}

TEST_F(SceneTest, DelayedCallsRunOnHiddenObjectsButDieWithTheirOwner) {
    auto& hidden = s.scene.CreateObject("hidden");
    hidden.AddComponentWith<Caller>([&](Caller& x) { x.out = &calls; }).Invoke("A", 0.05);
    hidden.SetActive(false);  // a pop-up's scheduled close must still happen
    auto& gone = s.scene.CreateObject("gone");
    gone.AddComponentWith<Caller>([&](Caller& x) { x.out = &calls; }).Invoke("B", 0.05);
    auto& stripped = s.scene.CreateObject("stripped");
    auto& strippedCaller = stripped.AddComponentWith<Caller>([&](Caller& x) { x.out = &calls; });
    strippedCaller.Invoke("C", 0.05);
    // Both destroys come before the first frame, so the owners are freed two frames before their
    // calls fall due at 0.05 s.
    s.scene.Destroy(gone);
    s.scene.Destroy(strippedCaller);
    s.Frames(10);
    EXPECT_THAT(calls, ElementsAre("A"));
    // Only the component was destroyed here. Its object lives on, so a delayed call belongs to the
    // component that made it and not to the object.
    EXPECT_NE(s.scene.Get(stripped.Ref()), nullptr);
}

// ---- Copies of templates --------------------------------------------------------------------

// A template under a hidden root, as the scenes keep them, with a component of every kind whose
// copy is written by hand; each field is set away from its default.
struct Template {
    GameObject* root;
    GameObject* object;
    GameObject* child;
};

// When a component gains a field that copies should carry, give it a value here that differs from
// its default and compare it in the field-by-field test. A field left at its default would look
// equal even if it were never copied.
Template MakeTemplate(Scene& scene) {
    GameObject& root = scene.CreateObject("Templates");
    // Hidden before anything is put under it, so every component below is added to a tree that is
    // already inactive.
    root.SetActive(false);
    GameObject& t = scene.CreateObject("Coin", &root);
    t.tag = "Gold";
    t.transform().localScale = {2, 2, 2};
    t.AddComponentWith<Recorder>([](Recorder& r) { r.id = "copied"; });
    t.AddComponentWith<CylinderCollider>([](CylinderCollider& c) {
        c.center = {0.1f, 0.2f, 0.3f};
        c.radius = 0.75f;
        c.height = 0.15f;
        c.axis = 2;
        c.isTrigger = false;
        c.raycastOnly = false;
        c.friction = 0.8f;
        c.restitution = 0.05f;
    });
    t.AddComponentWith<Rigidbody>([](Rigidbody& b) {
        b.mass = 2.5f;
        b.isKinematic = false;
        b.friction = 0.7f;
        b.rollingFriction = 0.01f;
        b.restitution = 0.2f;
        b.linearDamping = 0.1f;
        b.angularDamping = 0.4f;
        b.useCcd = true;
    });
    t.GetComponent<Rigidbody>()->SetVelocity({0, 9, 0});  // runtime motion: not copied
    GameObject& child = scene.CreateObject("Part", &t);
    child.transform().localPosition = {0, 1, 0};
    child.AddComponentWith<BoxCollider>([](BoxCollider& c) {
        c.center = {0, 0.5f, 0};
        c.size = {1, 2, 3};
        c.isTrigger = true;
        c.raycastOnly = true;
        c.enabled = false;
    });
    child.AddComponentWith<MeshCollider>([](MeshCollider& m) {
        m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
        m.indices = {0, 1, 2, 1, 3, 2};
    });
    Image& image = child.AddComponent<Image>();
    child.AddComponentWith<Button>([&](Button& b) {
        b.interactable = false;
        // Points at the template's own Image. The copy test expects this same pointer in the
        // copied button, not one to the copy's Image.
        b.targetGraphic = &image;
        b.colors.normal = {0.1f, 0.2f, 0.3f, 0.4f};
        b.colors.highlighted = {0.5f, 0.6f, 0.7f, 0.8f};
        b.colors.pressed = {0.9f, 0.8f, 0.7f, 0.6f};
        b.colors.disabled = {0.5f, 0.4f, 0.3f, 0.2f};
        // Two entries with different targets and handlers, so a copy that lost or swapped one is
        // noticed.
        b.onClick = {{root.Ref(), "OnPress"}, {t.Ref(), "Other"}};
    });
    return {&root, &t, &child};
}

TEST_F(SceneTest, ACopyOfATemplateEqualsItFieldByField) {
    Template tpl = MakeTemplate(s.scene);
    int clicks = 0;
    // Added to the template's button before the copy is made, so a copy that took listeners along
    // would raise `clicks` at the end.
    tpl.child->GetComponent<Button>()->AddListener([&](GameObject&) { ++clicks; });
    // glm::quat takes w first, so this is the identity rotation.
    GameObject& copy = s.scene.Instantiate(*tpl.object, {5, 1, 0}, glm::quat(1, 0, 0, 0));

    EXPECT_EQ(copy.name, "Coin");
    EXPECT_EQ(copy.tag, "Gold");
    EXPECT_EQ(copy.transform().localScale, glm::vec3(2, 2, 2));
    EXPECT_EQ(copy.transform().Position(), glm::vec3(5, 1, 0));
    // The copy lands at the top of the scene rather than under the hidden root, and so it is
    // active at once.
    EXPECT_EQ(copy.Parent(), nullptr);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    // Catches a component kind that is not copied at all. ASSERT stops the test here, because the
    // code below dereferences the copied components unchecked.
    ASSERT_EQ(copy.Components().size(), tpl.object->Components().size());
    EXPECT_EQ(copy.GetComponent<Recorder>()->id, "copied");

    const auto& c0 = *tpl.object->GetComponent<CylinderCollider>();
    const auto& c1 = *copy.GetComponent<CylinderCollider>();
    EXPECT_EQ(c1.center, c0.center);
    EXPECT_EQ(c1.radius, c0.radius);
    EXPECT_EQ(c1.height, c0.height);
    EXPECT_EQ(c1.axis, c0.axis);
    EXPECT_EQ(c1.isTrigger, c0.isTrigger);
    EXPECT_EQ(c1.raycastOnly, c0.raycastOnly);
    EXPECT_EQ(c1.friction, c0.friction);
    EXPECT_EQ(c1.restitution, c0.restitution);
    EXPECT_EQ(c1.enabled, c0.enabled);

    const auto& r0 = *tpl.object->GetComponent<Rigidbody>();
    const auto& r1 = *copy.GetComponent<Rigidbody>();
    EXPECT_EQ(r1.mass, r0.mass);
    EXPECT_EQ(r1.isKinematic, r0.isKinematic);
    EXPECT_EQ(r1.friction, r0.friction);
    EXPECT_EQ(r1.rollingFriction, r0.rollingFriction);
    EXPECT_EQ(r1.restitution, r0.restitution);
    EXPECT_EQ(r1.linearDamping, r0.linearDamping);
    EXPECT_EQ(r1.angularDamping, r0.angularDamping);
    EXPECT_EQ(r1.useCcd, r0.useCcd);
    // The template was given an upward velocity of 9, so zero here shows that the motion was left
    // behind.
    EXPECT_EQ(r1.Velocity(), glm::vec3(0)) << "motion is runtime state";

    ASSERT_EQ(copy.Children().size(), 1u);
    GameObject& part = *copy.Child(0);
    EXPECT_EQ(part.name, "Part");
    EXPECT_EQ(part.transform().localPosition, glm::vec3(0, 1, 0));
    const auto& b0 = *tpl.child->GetComponent<BoxCollider>();
    const auto& b1 = *part.GetComponent<BoxCollider>();
    EXPECT_EQ(b1.center, b0.center);
    EXPECT_EQ(b1.size, b0.size);
    EXPECT_EQ(b1.isTrigger, b0.isTrigger);
    EXPECT_EQ(b1.raycastOnly, b0.raycastOnly);
    EXPECT_EQ(b1.friction, b0.friction);
    EXPECT_EQ(b1.restitution, b0.restitution);
    EXPECT_FALSE(b1.enabled);
    const auto& m0 = *tpl.child->GetComponent<MeshCollider>();
    const auto& m1 = *part.GetComponent<MeshCollider>();
    EXPECT_EQ(m1.vertices, m0.vertices);
    EXPECT_EQ(m1.indices, m0.indices);

    const auto& u0 = *tpl.child->GetComponent<Button>();
    auto& u1 = *part.GetComponent<Button>();
    EXPECT_EQ(u1.interactable, u0.interactable);
    EXPECT_EQ(u1.targetGraphic, u0.targetGraphic) << "a reference is copied as it is";
    EXPECT_EQ(u1.colors.normal, u0.colors.normal);
    EXPECT_EQ(u1.colors.highlighted, u0.colors.highlighted);
    EXPECT_EQ(u1.colors.pressed, u0.colors.pressed);
    EXPECT_EQ(u1.colors.disabled, u0.colors.disabled);
    // Ends the test if the sizes differ, since the loop below indexes both entries.
    ASSERT_EQ(u1.onClick.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(u1.onClick[i].target, u0.onClick[i].target);
        EXPECT_EQ(u1.onClick[i].handler, u0.onClick[i].handler);
    }
    // The template's button is not interactable, so without this the click could be ignored and
    // the check would prove nothing. With onClick emptied as well, a listener is the only thing
    // left that could count.
    u1.interactable = true;
    u1.onClick.clear();
    u1.Click();
    EXPECT_EQ(clicks, 0) << "listeners are runtime wiring: a copy starts without them";
}

TEST_F(SceneTest, ACopyGetsItsOwnBodyAndTheTemplateStaysPut) {
    Template tpl = MakeTemplate(s.scene);
    GameObject& copy = s.scene.Instantiate(*tpl.object, {0, 10, 0}, glm::quat(1, 0, 0, 0));
    // A third of a second, long enough for the copy to join the physics world and drop measurably.
    s.Frames(20);
    EXPECT_TRUE(copy.GetComponent<Rigidbody>()->InWorld());
    EXPECT_FALSE(tpl.object->GetComponent<Rigidbody>()->InWorld()) << "a template under a hidden root takes no part";
    EXPECT_LT(copy.transform().Position().y, 10.0f) << "the copy falls";
    EXPECT_EQ(tpl.object->transform().Position(), glm::vec3(0));
    // The one moving body is the copy's; the template's Rigidbody must not be counted.
    EXPECT_EQ(s.physics.Stats().dynamicBodies, 1u);
}

// ---- Destruction and clearing ---------------------------------------------------------------

TEST_F(SceneTest, DestroyingAnObjectTakesItsWholeTreeAtTheEndOfTheFrame) {
    auto& parent = s.scene.CreateObject("parent");
    parent.AddComponentWith<Recorder>([](Recorder& r) { r.id = "parent"; });
    auto& child = s.scene.CreateObject("child", &parent);
    child.AddComponentWith<Recorder>([](Recorder& r) { r.id = "child"; });
    auto& grandchild = s.scene.CreateObject("grandchild", &child);
    grandchild.AddComponentWith<Recorder>([](Recorder& r) { r.id = "grandchild"; });
    auto& sibling = s.scene.CreateObject("sibling");
    auto& leaf = s.scene.CreateObject("leaf", &sibling);
    // Handles are taken while the objects live, because the references themselves dangle after
    // EndOfFrame.
    const ObjectRef refs[] = {parent.Ref(), child.Ref(), grandchild.Ref()};
    s.Frame();
    calls.clear();

    s.scene.Destroy(parent);
    s.scene.Destroy(leaf);
    EXPECT_EQ(parent.FindDescendant("grandchild"), nullptr) << "marked children are skipped at once";
    // Made under the dying parent (or moved there) this frame: it goes with it.
    auto& late = s.scene.CreateObject("late", &child);
    auto& moved = s.scene.CreateObject("moved");
    moved.SetParent(&grandchild);
    const ObjectRef lateRefs[] = {late.Ref(), moved.Ref()};
    s.scene.EndOfFrame();
    // The tree goes from the top down, and each object gets OnDisable and then OnDestroy before
    // its child's turn. late and moved carry no recorder, so they leave no notes.
    EXPECT_THAT(calls, ElementsAre("parent.OnDisable", "parent.OnDestroy", "child.OnDisable", "child.OnDestroy",
                                   "grandchild.OnDisable", "grandchild.OnDestroy"));
    for (const ObjectRef& r : refs) EXPECT_FALSE(r);
    for (const ObjectRef& r : lateRefs) EXPECT_FALSE(r) << "nothing outlives the object it hangs from";
    EXPECT_TRUE(sibling.Children().empty()) << "a destroyed child leaves its living parent";
    // Only sibling is left: its leaf was destroyed on its own, and the other five went as parent's
    // tree.
    EXPECT_EQ(s.scene.ObjectCount(), 1u);
}

// Destroys another object while it is being destroyed.
class Taker : public Cloneable<Taker, Behaviour> {
public:
    // A handle and not a pointer, since the other object may already be gone when OnDestroy runs;
    // Get then gives null and nothing is destroyed.
    ObjectRef other;
    void OnDestroy() override {
        if (GameObject* o = other.Get()) scene().Destroy(*o);
    }
};

TEST_F(SceneTest, DestroysMadeWhileDestroyingAreFreedInTheSameFrame) {
    auto& a = s.scene.CreateObject("a");
    auto& b = s.scene.CreateObject("b");
    auto& c = s.scene.CreateObject("c");
    // Builds a chain: freeing a marks b, and freeing b marks c. EndOfFrame therefore has to go on
    // until no newly marked object is left, rather than make one pass over the first list.
    a.AddComponent<Taker>().other = b.Ref();
    b.AddComponent<Taker>().other = c.Ref();
    c.AddComponent<Recorder>().id = "c";
    s.Frame();
    calls.clear();
    s.scene.Destroy(a);
    s.scene.EndOfFrame();
    EXPECT_EQ(s.scene.ObjectCount(), 0u);
    // Only c has a Recorder, so its notes prove that the last link got its full farewell.
    EXPECT_THAT(calls, ElementsAre("c.OnDisable", "c.OnDestroy"));
}

TEST_F(SceneTest, ClearingKeepsOnlyTheTreesMarkedToSurvive) {
    auto& kept = s.scene.CreateObject("kept");
    kept.dontDestroyOnLoad = true;
    kept.AddComponentWith<Recorder>([](Recorder& r) { r.id = "kept"; });
    // Has no flag of its own and survives only because its root is marked.
    auto& keptChild = s.scene.CreateObject("keptChild", &kept);
    auto& gone = s.scene.CreateObject("gone");
    auto& goneCaller = gone.AddComponentWith<Caller>([&](Caller& x) { x.out = &calls; });
    goneCaller.Invoke("A", 0.05);
    auto& goneSequencer = gone.AddComponentWith<Sequencer>([&](Sequencer& x) { x.out = &calls; });
    goneSequencer.StartCoroutine(goneSequencer.Steps("s", 3));
    gone.AddComponentWith<Recorder>([](Recorder& r) { r.id = "gone"; });
    auto& flaggedChild = s.scene.CreateObject("flaggedChild", &gone);
    flaggedChild.dontDestroyOnLoad = true;  // roots decide for their trees
    const ObjectRef goneRefs[] = {gone.Ref(), flaggedChild.Ref()};
    // Lets gone's sequence take its first step, so Clear meets one that is already under way as
    // well as a delayed call not yet due.
    s.Frame();
    calls.clear();

    s.scene.Clear(/*keepSurvivors=*/true);
    // Checked with no frame in between: Clear makes the calls and frees the objects itself instead
    // of leaving them to the end of a frame.
    EXPECT_THAT(calls, ElementsAre("gone.OnDisable", "gone.OnDestroy"));
    for (const ObjectRef& r : goneRefs) EXPECT_FALSE(r);
    EXPECT_EQ(s.scene.Find("kept"), &kept);
    EXPECT_EQ(kept.FindChild("keptChild"), &keptChild);
    EXPECT_EQ(s.scene.RunningTasks(), 0u);
    // Ten frames last about 0.17 s, past the 0.05 s of the cleared call. kept updates once in each
    // of them, which gives the ten notes below.
    s.Frames(10);
    EXPECT_THAT(calls, ElementsAre("gone.OnDisable", "gone.OnDestroy", "kept.Update", "kept.Update", "kept.Update",
                                   "kept.Update", "kept.Update", "kept.Update", "kept.Update", "kept.Update",
                                   "kept.Update", "kept.Update"))
        << "the cleared objects' delayed calls and sequences never run";

    calls.clear();
    // With false the mark is ignored, so the tree that survived the first Clear goes too.
    s.scene.Clear(/*keepSurvivors=*/false);
    EXPECT_THAT(calls, ElementsAre("kept.OnDisable", "kept.OnDestroy"));
    EXPECT_EQ(s.scene.ObjectCount(), 0u);
}

}  // namespace
}  // namespace bt
