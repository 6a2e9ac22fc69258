// The physics world on Bullet: the parts put together. BodyRegistry.h makes the bodies,
// Stepper.h runs the ticks (with Resting.h and Glide.h), ContactTracker.h finds collision
// starts, Queries.h answers rays and counts.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BodyRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Resting.h"
#include "engine/physics/Stepper.h"

namespace bt {

namespace physics {

namespace {

PhysicsSettings Checked(PhysicsSettings s) {
    // Written as a negated comparison so that NaN fails it too; infinity passes it and needs the
    // separate isfinite test. Zero, negative and non-finite steps all become 1/120 s.
    if (!(s.fixedStep > 0.0) || !std::isfinite(s.fixedStep)) s.fixedStep = 1.0 / 120.0;
    s.maxTicksPerStep = std::max(1, s.maxTicksPerStep);
    if (!(s.broadphaseExtent > 0.0f) || !std::isfinite(s.broadphaseExtent)) s.broadphaseExtent = 4096.0f;
    s.maxBodies = std::clamp(s.maxBodies, 1, 1 << 24);
    return s;
}

constexpr glm::vec3 kEarthGravity{0.0f, -9.81f, 0.0f};

}  // namespace

// Declared in the order the parts need one another; they go in reverse, bodies before Bullet.
struct WorldImpl {
    // gravity and stats are absent from this list but get their defaults in declaration order, so
    // gravity is set before bullet reads it. In the same way settings are checked before bullet,
    // registry and stepper take them.
    WorldImpl(PhysicsWorld& owner, Scene& scene, const PhysicsSettings& s)
        : scene(scene),
          settings(Checked(s)),
          bullet(gravity, settings.solverIterations, settings.broadphaseExtent, settings.maxBodies),
          registry(owner, scene, settings, bullet, contacts),
          stepper(scene, settings, bullet, registry, contacts, stats) {}

    Scene& scene;
    PhysicsSettings settings;
    glm::vec3 gravity = kEarthGravity;
    PhysicsStats stats;
    BulletWorld bullet;
    ContactTracker contacts;
    BodyRegistry registry;
    Stepper stepper;
};

}  // namespace physics

PhysicsWorld::PhysicsWorld(Scene& scene, PhysicsSettings settings)
    : impl_(std::make_unique<physics::WorldImpl>(*this, scene, settings)) {}

// Defined here, where WorldImpl is complete, because unique_ptr needs the full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Scene& PhysicsWorld::scene() const { return impl_->scene; }
const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!physics::Finite(gravity)) return;
    impl_->gravity = gravity;
    impl_->bullet.world->setGravity(physics::ToBt(gravity));
    // Bodies asleep under the old pull would float under the new one.
    for (auto& [key, b] : impl_->registry.Bodies()) physics::Wake(*b);
}

glm::vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

int PhysicsWorld::Step(double frameDt) { return impl_->stepper.Step(frameDt); }

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, bool includeTriggers) {
    // Runs before the arguments are checked, so even a ray that is then rejected syncs the
    // registry.
    impl_->registry.Sync();
    const float length = glm::length(ray.direction);
    // A zero-length or non-finite direction has no unit form and gives no hit. Dividing by length
    // below keeps the limit in world units: (0, 0, 2) is cast as (0, 0, 1).
    if (!(length > 0.0f) || !std::isfinite(length) || !physics::Finite(ray.origin)) return std::nullopt;
    const float limit = std::min(maxDistance, impl_->settings.maxRayDistance);
    // std::min returns its first argument when that is NaN, so a NaN maxDistance reaches this test
    // and is rejected along with zero and negative ones.
    if (!(limit > 0.0f)) return std::nullopt;
    return physics::NearestHit(*impl_->bullet.broadphase, Ray{ray.origin, ray.direction / length}, limit,
                               includeTriggers);
}

// Unlike Raycast this does not sync first, so it reads the bodies as the registry last left them.
std::vector<Rigidbody*> PhysicsWorld::BodiesOutside(const Bounds& box) const {
    return physics::BodiesOutside(impl_->registry.Bodies(), box);
}

std::vector<Rigidbody*> PhysicsWorld::NonFiniteBodies() const {
    return physics::NonFiniteBodies(impl_->registry.Bodies());
}

PhysicsStats PhysicsWorld::Stats() const {
    // Works on a copy, so filling in the body counts for this call leaves the stored counters
    // untouched.
    PhysicsStats s = impl_->stats;
    physics::CountBodies(impl_->registry.Bodies(), s);
    return s;
}

void PhysicsWorld::Add(Collider& collider) { impl_->registry.Add(collider); }
void PhysicsWorld::Remove(Collider& collider) { impl_->registry.Remove(collider); }
void PhysicsWorld::Add(Rigidbody& body) { impl_->registry.Add(body); }
void PhysicsWorld::Remove(Rigidbody& body) { impl_->registry.Remove(body); }

}  // namespace bt
