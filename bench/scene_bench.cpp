// Costs of the object model the table leans on every frame: the update walk, template copies and
// timed sequences.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FrameLoop.h"

namespace bt {
namespace {

// Times whole frames of a scene filled with small behaviours. Each benchmark builds its own Bench,
// fills the scene, runs one frame untimed and then times further calls to Frame(), which advances
// the clock before running the loop. One load turns a transform every update, one resumes a
// coroutine every frame, and one copies and destroys a small template in batches.
class Spinner : public Cloneable<Spinner, Behaviour> {
public:
    float angle = 0;
    void Update() override {
        angle += 1.5f;
        transform().SetEulerAngles({0.0f, angle, 0.0f});
    }
};

class Ticker : public Cloneable<Ticker, Behaviour> {
public:
    int ticks = 0;
    void Start() override { StartCoroutine(Run()); }
    Task Run() {
        for (;;) {
            // Waiting comes before counting, so ticks counts resumes and not the first entry into
            // the loop.
            co_await NextFrame{};
            ++ticks;
        }
    }
};

// A scene with the app's frame: physics and tweens included, as the table pays for them.
struct Bench {
    // Order matters: the scene takes the clock and log, and the members below take the scene.
    // Destruction runs in reverse.
    Clock clock;
    Log log;
    Scene scene{clock, log};
    PhysicsWorld physics{scene};
    TweenManager tweens{scene};
    FrameLoop loop{scene};
    uint64_t frame = 0;
    Bench() {
        scene.SetPhysics(&physics);
        loop.physics = &physics;
        loop.tweens = &tweens;
    }
    // physics is destroyed before scene, so the scene must drop its pointer first.
    ~Bench() { scene.SetPhysics(nullptr); }
    void Frame() {
        clock.BeginFixedFrame(++frame, 60.0);
        loop.Run();
    }
};

void BM_FrameOfPlainBehaviours(benchmark::State& state) {
    Bench b;
    for (int i = 0; i < state.range(0); ++i) b.scene.CreateObject("spinner").AddComponent<Spinner>();
    b.Frame();
    for (auto _ : state) b.Frame();
    // Counts objects, not frames: 10 iterations with 1000 spinners report 10000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfPlainBehaviours)->Arg(1000);

void BM_CopyAndDestroyTemplate(benchmark::State& state) {
    Bench b;
    GameObject& root = b.scene.CreateObject("Templates");
    GameObject& tpl = b.scene.CreateObject("Coin", &root);
    tpl.AddComponent<Spinner>();
    b.scene.CreateObject("BonusParticle", &tpl);
    root.SetActive(false);
    b.Frame();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // glm::quat takes w first, so this is the identity rotation.
            GameObject& copy = b.scene.Instantiate(tpl, {0.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0));
            b.scene.Destroy(copy);
        }
        // Inside the timing, so each copy's figure includes a hundredth of a frame.
        b.Frame();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CopyAndDestroyTemplate);

void BM_ResumeTimedSequences(benchmark::State& state) {
    Bench b;
    for (int i = 0; i < state.range(0); ++i) b.scene.CreateObject("ticker").AddComponent<Ticker>();
    b.Frame();
    for (auto _ : state) b.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeTimedSequences)->Arg(1000);

}  // namespace
}  // namespace bt
