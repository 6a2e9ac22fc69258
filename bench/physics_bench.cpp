// Costs of the physics world on a table like the game's: 300 thin coins on a walled bed under the
// game's gravity, a kinematic plate, one frame's Step (two 1/120 s ticks) and one ray.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace bt {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Table {
    Clock clock;
    Log log;
    Scene scene{clock, log};
    PhysicsWorld world{scene};
    GameObject* plate = nullptr;
    std::vector<Rigidbody*> coins;
    int frame = 0;

    explicit Table(int coinCount, float rollingFriction = 0.05f) {
        scene.SetPhysics(&world);
        world.SetGravity({0, -30, 0});
        auto box = [&](const char* name, glm::vec3 center, glm::vec3 size) -> GameObject& {
            GameObject& o = scene.CreateObject(name);
            o.transform().localPosition = center;
            o.AddComponentWith<BoxCollider>([&](BoxCollider& c) { c.size = size; });
            return o;
        };
        box("bed", {0, -1, 12.5f}, {16, 2, 55});
        box("left", {-8.25f, 2, 12.5f}, {0.5f, 4, 55});
        box("right", {8.25f, 2, 12.5f}, {0.5f, 4, 55});
        box("catch", {0, -7, -25}, {30, 2, 20});                   // coins pushed off the front edge land here
        plate = &box("plate", {0, 0.75f, 21}, {15.9f, 1.5f, 30});  // front face at z = 6
        plate->AddComponentWith<Rigidbody>([](Rigidbody& b) { b.isKinematic = true; });

        // Layers of coins between the front edge and the plate, each shifted so they stack loosely.
        for (int i = 0; i < coinCount; ++i) {
            int layer = i / 117, cell = i % 117;
            float x = -6.8f + 1.6f * float(cell % 9) + 0.5f * float(layer % 2);
            float z = -14.0f + 1.6f * float(cell / 9) + 0.4f * float(layer % 3);
            GameObject& coin = scene.CreateObject("coin");
            coin.transform().localPosition = {x, 0.1f + 0.3f * float(layer), z};
            coin.transform().SetLocalEulerAngles({-90.0f + float(i % 5), 0, 0});
            coin.AddComponentWith<CylinderCollider>([](CylinderCollider& c) {
                c.radius = 0.75f;
                c.height = 0.15f;
                c.axis = 2;
            });
            coins.push_back(&coin.AddComponentWith<Rigidbody>([&](Rigidbody& b) {
                b.friction = 0.45f;
                b.rollingFriction = rollingFriction;
                b.restitution = 0.05f;
                b.linearDamping = 0.05f;
                b.angularDamping = 0.3f;
                b.useCcd = true;
            }));
        }
    }

    // The plate sweeps 4 units forward and back every 4 seconds, as the table's tween does.
    void MovePlate() {
        ++frame;
        plate->transform().localPosition.z = 21.0f - 2.0f * float(1.0 - std::cos(double(frame) * kFrame * 1.57));
    }

    void Settle() {
        world.Step(kFrame);
        for (int i = 0; i < 1200 && world.Stats().awakeBodies > 0; ++i) world.Step(kFrame);
    }
};

void BM_StepSettledCoins(benchmark::State& state) {
    Table table(int(state.range(0)));
    table.Settle();
    for (auto _ : state) table.world.Step(kFrame);
    state.counters["awake"] = double(table.world.Stats().awakeBodies);
}
BENCHMARK(BM_StepSettledCoins)->Arg(300)->Unit(benchmark::kMillisecond);

// Second argument: rolling friction on (the coins' 0.05) or off; it adds solver rows per contact.
void BM_StepCoinsPushedByPlate(benchmark::State& state) {
    Table table(int(state.range(0)), state.range(1) ? 0.05f : 0.0f);
    table.Settle();
    for (int i = 0; i < 120; ++i) {
        table.MovePlate();
        table.world.Step(kFrame);
    }
    for (auto _ : state) {
        table.MovePlate();
        table.world.Step(kFrame);
    }
    state.counters["awake"] = double(table.world.Stats().awakeBodies);
    state.counters["split"] = double(table.world.Stats().splitTicks);
}
BENCHMARK(BM_StepCoinsPushedByPlate)->Args({100, 1})->Args({300, 1})->Args({300, 0})->Unit(benchmark::kMillisecond);

void BM_RaycastOverTable(benchmark::State& state) {
    Table table(300);
    table.Settle();
    const Ray ray{{0, 27, -33}, glm::normalize(glm::vec3(0, -27, 33))};
    for (auto _ : state) benchmark::DoNotOptimize(table.world.Raycast(ray));
}
BENCHMARK(BM_RaycastOverTable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bt
