// A full headless frame of the real table (logic, physics, GUI pass) at several coin counts, the
// same coins in a plain Bullet world beside it, and how much faster than real time headless runs go.
//
// "Settled" is the table as it sits between taps: the extra coins dropped in layers over the bed,
// then 20 game seconds for the plate to push off what the table cannot hold and for the rest to
// come to rest, then 10 s measured. "Busy" is the first two seconds after the drop, every coin
// falling or sliding, frame for frame beside plain Bullet. Each reports the coins on the table and
// how many were awake.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include "apps/brasstide/HeadlessRunner.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/App.h"
#include "game/startup/Game.h"
#include "game/table/CoinBase.h"
#include "game/table/CoinManager.h"
#include "game/table/GameManager.h"

namespace bt {
namespace {

constexpr double kSettleSeconds = 20;
constexpr int kSettledFrames = 600;  // measured after settling: a fixed count, so runs compare
constexpr int kFps = 60;

struct Table {
    std::filesystem::path dir;
    std::unique_ptr<App> app;
    uint64_t frame = 0;

    // scatter: each coin of the drop grid moved by up to 0.3 each way, from the seed (the grid
    // alone gives every seed the same heap).
    Table(int coins, double settleSeconds, uint64_t seed = 3, bool scatter = false) {
        // By process: two runs side by side must not clear each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("bt_bench_" + std::to_string(getpid()) + "_" + std::to_string(coins));
        std::filesystem::remove_all(dir);
        App::Options o;
        o.dataDir = dir;
        o.assetsDir = std::filesystem::path(BT_SOURCE_DIR) / "assets";
        o.seed = seed;
        o.logToFile = false;
        app = std::make_unique<App>(o);
        game::RegisterScenes(*app);
        app->LoadSceneNow(game::kFirstScene);
        while (app->SceneName() != game::kMainScene && frame < 300) Frame();  // the loader's second
        Frame();
        auto* cm = app->scene().FindObjectOfType<game::CoinManager>();
        auto* gm = game::GameManager::instance;
        std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
        std::uniform_real_distribution<float> shift(-0.3f, 0.3f);
        for (int i = static_cast<int>(gm->Coins().size()); i < coins; ++i) {
            const float x = static_cast<float>(i % 9) * 1.6f - 6.4f + (scatter ? shift(rng) : 0.0f);
            const float z = static_cast<float>((i / 9) % 12) * 1.6f - 12.0f + (scatter ? shift(rng) : 0.0f);
            const float y = 1.0f + static_cast<float>(i / 108) * 0.4f;
            if (auto* c = cm->CreateCoin(static_cast<int>(game::CoinType::Normal), 0, 0, {x, y, z},
                                         glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0))))
                gm->AddCon(c);
        }
        for (int i = 0; i < static_cast<int>(settleSeconds * kFps); ++i) Frame();
    }
    ~Table() {
        app->Shutdown();
        app.reset();
        std::filesystem::remove_all(dir);
    }
    void Frame() { app->FixedFrame(++frame, kFps); }
    size_t Coins() const { return game::GameManager::instance->Coins().size(); }
    size_t Awake() const { return app->physics().Stats().awakeBodies; }
};

double Ms(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Measure(benchmark::State& state, Table& table) {
    double awake = 0;
    for (auto _ : state) {
        table.Frame();
        awake += static_cast<double>(table.Awake());
    }
    state.counters["coins"] = static_cast<double>(table.Coins());
    state.counters["awake"] = awake / static_cast<double>(state.iterations());
}

void BM_TableFrameSettled(benchmark::State& state) {
    Table table(static_cast<int>(state.range(0)), kSettleSeconds);
    Measure(state, table);
}
BENCHMARK(BM_TableFrameSettled)
    ->Arg(38)
    ->Arg(100)
    ->Arg(300)
    ->Arg(500)  // holds about 160
    ->Arg(1000)
    ->Iterations(kSettledFrames)
    ->Unit(benchmark::kMillisecond);

// A full table (about 180 coins) left alone for a game minute once its heap has stopped flowing
// (a minute in). The plate keeps moving, and now and then a coin dragged off the shelf lands in
// front of it and the push stirs the whole heap for a second or two. Whether and how often that
// happens in a given minute is down to the heap's exact course, which any change to the physics
// reshuffles (one table swings from no coin awake to forty), so the minute is played on tables
// from several seeds and the frame time is their mean.
void BM_TableLeftAlone(benchmark::State& state) {
    constexpr uint64_t kSeeds[] = {3, 4, 5, 6, 7, 8};
    const int frames = 60 * kFps;
    for (auto _ : state) {
        double ms = 0, worst = 0, awake = 0, coins = 0;
        size_t stirred = 0;
        for (const uint64_t seed : kSeeds) {
            Table table(static_cast<int>(state.range(0)), 60, seed);
            const auto start = std::chrono::steady_clock::now();
            double seedAwake = 0;
            for (int i = 0; i < frames; ++i) {
                table.Frame();
                const size_t now = table.Awake();
                seedAwake += static_cast<double>(now);
                if (now * 2 > table.Coins()) ++stirred;
            }
            const double seedMs = Ms(start) / frames;
            ms += seedMs;
            worst = std::max(worst, seedMs);
            awake += seedAwake / frames;
            coins += static_cast<double>(table.Coins());
        }
        const double n = static_cast<double>(std::size(kSeeds));
        state.SetIterationTime(ms / n / 1000.0);  // a frame's mean over the seeds
        state.counters["worst_seed_ms"] = worst;
        state.counters["coins"] = coins / n;
        state.counters["awake"] = awake / n;
        state.counters["stirred_share"] = static_cast<double>(stirred) / (n * frames);  // frames with most awake
    }
}
BENCHMARK(BM_TableLeftAlone)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same coins in a plain Bullet world: Bullet's own collision setup, broadphase and sleeping,
// the table's solid shapes, materials and gravity, its tick and solver iterations, two ticks a
// frame (each one stepSimulation, the plate's pose set before it). A coin leaves when it drops
// below the bed into the collector or a trough, or when the game's own coin left: both tables
// carry the same coins.
class PlainBulletTable {
public:
    PlainBulletTable(Scene& scene, const PhysicsSettings& settings, glm::vec3 gravity)
        : scene_(scene),
          dispatcher_(&config_),
          world_(&dispatcher_, &broadphase_, &solver_, &config_),
          dt_(settings.fixedStep) {
        world_.setGravity(btVector3(gravity.x, gravity.y, gravity.z));
        world_.getSolverInfo().m_numIterations = settings.solverIterations;
        for (BoxCollider* box : scene.FindObjectsOfType<BoxCollider>())
            if (box->IsActiveAndEnabled() && !box->isTrigger && !box->raycastOnly) AddBox(*box, settings);
        for (CylinderCollider* coin : scene.FindObjectsOfType<CylinderCollider>())
            if (Rigidbody* r = coin->AttachedRigidbody(); r && !r->isKinematic) AddCoin(*coin, *r);
    }
    ~PlainBulletTable() {
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
    }

    void Frame() {
        const btTransform target = plate_ ? BtPose(*plateObject_) : btTransform::getIdentity();
        for (int tick = 1; tick <= 2; ++tick) {
            if (plate_) {
                btTransform t;
                t.setOrigin(platePose_.getOrigin().lerp(target.getOrigin(), btScalar(tick) / 2));
                t.setRotation(platePose_.getRotation().slerp(target.getRotation(), btScalar(tick) / 2));
                plate_->setWorldTransform(t);
            }
            world_.stepSimulation(btScalar(dt_), 1, btScalar(dt_));
        }
        platePose_ = target;
        for (size_t i = 0; i < coins_.size();) {
            Coin& c = coins_[i];
            if (c.body->getWorldTransform().getOrigin().y() < kCollectorTop || !scene_.Get(c.game)) {
                world_.removeRigidBody(c.body);
                c = coins_.back();
                coins_.pop_back();
            } else {
                ++i;
            }
        }
    }
    size_t Coins() const { return coins_.size(); }
    size_t Awake() const {
        return size_t(std::count_if(coins_.begin(), coins_.end(), [](const Coin& c) { return c.body->isActive(); }));
    }

private:
    static constexpr btScalar kCollectorTop = -2.0f;
    struct Coin {
        btRigidBody* body;
        ObjectRef game;
    };

    static btTransform BtPose(const GameObject& o) {
        const glm::vec3 p = o.transform().Position();
        const glm::quat q = o.transform().Rotation();
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
    }
    static btTransform BtPose(const Collider& c) {
        const Pose p = c.WorldPose();
        return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                           btVector3(p.position.x, p.position.y, p.position.z));
    }
    btRigidBody& Add(btCollisionShape* shape, const btTransform& pose, btScalar mass) {
        shapes_.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        return *bodies_.back();
    }
    void AddBox(const BoxCollider& box, const PhysicsSettings& settings) {
        const glm::vec3 half = box.CurrentKey().dims;
        btRigidBody& b = Add(new btBoxShape(btVector3(half.x, half.y, half.z)), BtPose(box), 0);
        const Rigidbody* r = box.AttachedRigidbody();
        b.setFriction(box.friction.value_or(r ? r->friction : settings.defaultFriction));
        b.setRestitution(box.restitution.value_or(r ? r->restitution : settings.defaultRestitution));
        if (r) {  // the plate
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.setActivationState(DISABLE_DEACTIVATION);
            plate_ = &b;
            plateObject_ = &box.gameObject();
            platePose_ = BtPose(*plateObject_);
        }
        world_.addRigidBody(&b);
    }
    void AddCoin(const CylinderCollider& coin, const Rigidbody& r) {
        const glm::vec3 dims = coin.CurrentKey().dims;  // radius, half height
        btRigidBody& b = Add(new btCylinderShapeZ(btVector3(dims.x, dims.x, dims.y)), BtPose(coin), r.mass);
        b.setFriction(r.friction);
        b.setRollingFriction(r.rollingFriction);
        b.setRestitution(r.restitution);
        b.setDamping(r.linearDamping, r.angularDamping);
        if (r.useCcd) {  // as the table sweeps its coins
            b.setCcdMotionThreshold(dims.y);
            b.setCcdSweptSphereRadius(0.8f * dims.y);
        }
        world_.addRigidBody(&b);
        coins_.push_back({&b, coin.gameObject().Ref()});
    }

    Scene& scene_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    double dt_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<Coin> coins_;
    btRigidBody* plate_ = nullptr;
    const GameObject* plateObject_ = nullptr;
    btTransform platePose_ = btTransform::getIdentity();
};

// Frame for frame, the table's whole frame (Time) and plain Bullet's two ticks for the same coins,
// over two seconds from the drop. How a heap falls is chaotic: a change to the physics gives each
// drop a different heap (at 300 coins, 178 or 195 left on the table, with plain Bullet's world
// following the game's), so the ratio is taken over several drops, scattered from their seeds (the
// second argument: how many).
void BM_TableFrameBusy(benchmark::State& state) {
    constexpr uint64_t kSeeds[] = {3, 4, 5, 6};
    const auto seeds = static_cast<size_t>(state.range(1));
    const int frames = 2 * kFps;
    for (auto _ : state) {
        double tableMs = 0, physicsMs = 0, bulletMs = 0, awake = 0, coins = 0, bulletCoins = 0;
        for (size_t k = 0; k < seeds && k < std::size(kSeeds); ++k) {
            Table table(static_cast<int>(state.range(0)), 0, kSeeds[k], true);
            PlainBulletTable plain(table.app->scene(), table.app->physics().settings(), table.app->physics().Gravity());
            for (int i = 0; i < frames; ++i) {
                auto start = std::chrono::steady_clock::now();
                table.Frame();
                tableMs += Ms(start);
                physicsMs += table.app->physics().Stats().lastStepMs;
                awake += static_cast<double>(table.Awake());
                start = std::chrono::steady_clock::now();
                plain.Frame();
                bulletMs += Ms(start);
            }
            coins += static_cast<double>(table.Coins());
            bulletCoins += static_cast<double>(plain.Coins());
        }
        const double n = static_cast<double>(std::min(seeds, std::size(kSeeds))), f = n * frames;
        state.SetIterationTime(tableMs / f / 1000.0);  // the table's mean frame
        state.counters["coins"] = coins / n;
        state.counters["awake"] = awake / f;
        state.counters["physics_ms"] = physicsMs / f;
        state.counters["bullet_ms"] = bulletMs / f;
        state.counters["bullet_coins"] = bulletCoins / n;
        state.counters["x_faster"] = bulletMs / tableMs;  // than plain Bullet, whole frame against its ticks
    }
}
BENCHMARK(BM_TableFrameBusy)
    ->Args({100, 4})
    ->Args({300, 4})
    ->Args({1000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Game seconds per wall second for the settled 100-coin table left alone: the plate keeps moving.
void BM_TableSpeedUp(benchmark::State& state) {
    Table table(100, kSettleSeconds);
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10 * kFps; ++i) table.Frame();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["x_real_time"] = 10.0 * static_cast<double>(state.iterations()) / wall;
    state.counters["coins"] = static_cast<double>(table.Coins());
}
BENCHMARK(BM_TableSpeedUp)->Unit(benchmark::kMillisecond);

// The same for a headless run played as the runner's --autoplay does it: a fresh table from
// start-up, taps at the given rate, for a game minute.
void BM_AutoplaySpeedUp(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("bt_bench_autoplay_" + std::to_string(getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        runner::RunOptions o;
        o.headless = true;
        o.seconds = 60;
        o.seed = 7;
        o.dataDir = dir.string();
        o.autoplay = static_cast<double>(state.range(0));
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        runner::RunSummary summary;
        runner::RunHeadless(o, out, err, &summary);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["x_real_time"] = o.seconds / wall;
        state.counters["ms_per_frame"] = 1000.0 * wall / static_cast<double>(std::max<uint64_t>(1, summary.frames));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplaySpeedUp)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bt
