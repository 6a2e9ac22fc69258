// The physics world on Bullet. Sections: membership (which bodies the enabled components make);
// building and tearing down bodies; stepping (poses in, ticks, poses out); contacts; queries.
//
// Every collider and body without a dynamic Rigidbody is a Bullet kinematic object. It sleeps
// while its transform stays put, so it neither keeps resting coins awake nor costs a thing, and
// wakes to glide when the transform moves, so a moving wall or plate pushes with a real velocity.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/DiscContact.h"
#include "engine/physics/Resting.h"
#include "engine/physics/Rigidbody.h"

namespace bt {

namespace physics {

namespace {

// A body as the enabled components describe it now; compared with what was built.
struct Plan {
    uint64_t key = 0;
    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::vector<Member> members;
    bool dynamic = false;
    bool trigger = false;
    bool solid = false;  // has a member that is not a trigger
};

// A touching pair of bodies after a tick, lower key first.
struct Touch {
    uint64_t a = 0, b = 0;
    float distance = 0;
    glm::vec3 point{0.0f};
    Body* bodyA = nullptr;
    Body* bodyB = nullptr;
    bool operator<(const Touch& o) const {
        if (a != o.a) return a < o.a;
        if (b != o.b) return b < o.b;
        return distance < o.distance;
    }
};

struct PairKey {
    uint64_t a = 0, b = 0;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

struct StartEvent {
    ObjectRef a, b;
    glm::vec3 point{0.0f};
};

uint64_t ComponentKey(const Component& c) {
    const auto& comps = c.gameObject().Components();
    uint64_t index = 0;
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &c) index = i + 1;
    return (c.gameObject().Serial() << 16) | std::min<uint64_t>(index, 0xFFFF);
}

uint64_t RigidbodyKey(const Rigidbody& r) { return r.gameObject().Serial() << 16; }

Pose ObjectPose(const GameObject& o) { return {o.transform().Position(), o.transform().Rotation()}; }

float ValidMass(float m) { return std::isfinite(m) && m > 0.0f ? m : 1.0f; }

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Collects the bodies whose boxes a ray crosses; the exact test is each collider's own.
struct RayCandidates : BodyCollector<btBroadphaseRayCallback> {
    RayCandidates(const btVector3& from, const btVector3& to) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = dir.dot(to - from);
    }
};

}  // namespace

struct WorldImpl {
    WorldImpl(PhysicsWorld& owner, Scene& scene, PhysicsSettings settings)
        : owner(owner), scene(scene), settings(settings) {
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        RegisterDiscContacts(*dispatcher);  // disc on disc and disc on box without GJK
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world =
            std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        world->setGravity(ToBt(gravity));
        world->getSolverInfo().m_numIterations = std::max(1, this->settings.solverIterations);
        // Sleeping coins keep their boxes; only moving bodies need new ones each tick.
        world->setForceUpdateAllAabbs(false);
        if (!(this->settings.fixedStep > 0.0) || !std::isfinite(this->settings.fixedStep))
            this->settings.fixedStep = 1.0 / 120.0;
        this->settings.maxTicksPerStep = std::max(1, this->settings.maxTicksPerStep);
    }

    ~WorldImpl() {
        closing = true;
        while (!bodies.empty()) Teardown(*bodies.begin()->second);
        for (Collider* c : colliders) {
            c->world_ = nullptr;
            c->body_ = nullptr;
        }
        for (Rigidbody* r : rigidbodies) {
            r->world_ = nullptr;
            r->body_ = nullptr;
        }
        world.reset();
    }

    PhysicsWorld& owner;
    Scene& scene;
    PhysicsSettings settings;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<Collider*> colliders;     // enabled colliders of this scene
    std::vector<Rigidbody*> rigidbodies;  // enabled bodies of this scene
    std::map<uint64_t, std::unique_ptr<Body>> bodies;
    std::vector<Body*> order;           // the same bodies in key order, for the per-tick walks
    std::vector<Collider*> shapeless;   // enabled colliders whose shape could not be built
    bool dirty = true;                  // membership may have changed since the last Reconcile
    bool contactsFresh = true;          // bodies were built or moved by hand since the last contact pass
    bool closing = false;               // the world is going: nobody is left to wake
    uint64_t seenMarks = ~uint64_t(0);  // the scene's destroy marks when no body was found marked
    double accumulator = 0;
    std::vector<PairKey> touching;  // sorted
    PhysicsStats stats;

    // ---- Membership -----------------------------------------------------------------------

    // Builds the collider's shape for its current key; false when it cannot have one.
    bool EnsureShape(Collider& c) {
        ShapeKey key = c.CurrentKey();
        if (c.shapeTried_ && c.builtKey_ == key) return c.shape_ != nullptr;
        if (c.body_) Teardown(*c.body_);  // it points at the old shape
        c.shape_ = c.BuildShape(key);
        c.builtKey_ = key;
        c.shapeTried_ = true;
        return c.shape_ != nullptr;
    }

    // The collider's center and rotation in the frame of the body object (scale applied, as
    // Bullet bodies carry none). Read from local values only, so it is exact while nothing moves.
    static Pose LocalPose(const Collider& c, const GameObject& bodyObject) {
        glm::vec3 p = c.LocalCenter();
        glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
        for (const GameObject* o = &c.gameObject(); o && o != &bodyObject; o = o->Parent()) {
            const Transform& t = o->transform();
            p = t.localPosition + t.localRotation * (t.localScale * p);
            q = t.localRotation * q;
        }
        return {bodyObject.transform().LossyScale() * p, q};
    }

    void Reconcile() {
        dirty = false;
        std::map<uint64_t, Plan> plans;
        for (Rigidbody* r : rigidbodies) {
            if (!r->IsActiveAndEnabled()) continue;
            Plan& p = plans[RigidbodyKey(*r)];
            p.key = RigidbodyKey(*r);
            p.object = &r->gameObject();
            p.rigidbody = r;
            p.dynamic = !r->isKinematic;
        }

        std::vector<std::pair<uint64_t, Collider*>> sorted;
        sorted.reserve(colliders.size());
        for (Collider* c : colliders)
            if (c->IsActiveAndEnabled()) sorted.emplace_back(ComponentKey(*c), c);
        std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

        auto alone = [&](uint64_t key, Collider* c) {
            Plan& p = plans[key];
            p.key = key;
            p.object = &c->gameObject();
            p.members.push_back({c, c->builtKey_, Pose{}, c->isTrigger, ParentRef(*c), c->raycastOnly});
            p.trigger = c->isTrigger;
            p.solid = !c->isTrigger;
        };
        std::vector<std::pair<uint64_t, Collider*>> triggersOnBodies;
        shapeless.clear();
        for (auto& [key, c] : sorted) {
            if (!EnsureShape(*c)) {
                shapeless.push_back(c);
                continue;
            }
            Rigidbody* owner = c->AttachedRigidbody();
            if (owner && owner->world_ != &this->owner) owner = nullptr;
            auto plan = owner ? plans.find(RigidbodyKey(*owner)) : plans.end();
            if (plan == plans.end()) {
                alone(key, c);
            } else if (c->isTrigger) {
                triggersOnBodies.emplace_back(key, c);
            } else {
                plan->second.members.push_back(
                    {c, c->builtKey_, LocalPose(*c, *plan->second.object), false, ParentRef(*c), c->raycastOnly});
                plan->second.solid = true;
            }
        }
        // A trigger on a body with solid parts cannot share its Bullet body (contact response is
        // per body), so it follows its transform on its own. A body of triggers only is a trigger.
        for (auto& [key, c] : triggersOnBodies) {
            Plan& p = plans[RigidbodyKey(*c->AttachedRigidbody())];
            if (p.solid) {
                alone(key, c);
            } else {
                p.members.push_back({c, c->builtKey_, LocalPose(*c, *p.object), true, ParentRef(*c), c->raycastOnly});
                p.trigger = true;
            }
        }

        // Bodies no longer wanted, or built differently, go first.
        for (auto it = bodies.begin(); it != bodies.end();) {
            Body& b = *it->second;
            ++it;
            auto p = plans.find(b.key);
            bool same = p != plans.end() && !p->second.members.empty() && p->second.object == b.object &&
                        p->second.rigidbody == b.rigidbody && p->second.dynamic == b.dynamic &&
                        p->second.trigger == b.trigger && p->second.members == b.members &&
                        (!b.rigidbody || b.rigidbody->mass == b.builtMass);
            if (!same) Teardown(b);
        }
        for (auto& [key, plan] : plans) {
            if (plan.members.empty()) continue;  // a Rigidbody without colliders takes no part
            auto it = bodies.find(key);
            if (it == bodies.end())
                Build(plan);
            else
                ApplyMaterial(*it->second);
        }
        // Pairs with a body that left are over.
        touching.erase(std::remove_if(touching.begin(), touching.end(),
                                      [&](const PairKey& k) { return !Present(k.a) || !Present(k.b); }),
                       touching.end());
    }

    bool Present(uint64_t key) const {
        auto it = bodies.find(key);
        return it != bodies.end() && it->second->inWorld;
    }

    // True when a body's object or a member's object was marked for destruction since the last
    // Reconcile: it must leave before the next tick.
    bool AnyMarked() {
        const uint64_t marks = scene.DestroyMarks();
        if (marks == seenMarks) return false;
        for (const Body* b : order) {
            if (b->object->MarkedForDestroy()) return true;
            for (const Member& m : b->members)
                if (m.collider->gameObject().MarkedForDestroy()) return true;
        }
        seenMarks = marks;
        return false;
    }

    // ---- Building and tearing down --------------------------------------------------------

    Pose ReadPose(const Body& b) const {
        return b.rigidbody ? ObjectPose(*b.object) : b.members.front().collider->WorldPose();
    }

    void Build(const Plan& plan) {
        auto owned = std::make_unique<Body>();
        Body& b = *owned;
        b.key = plan.key;
        b.object = plan.object;
        b.rigidbody = plan.rigidbody;
        b.members = plan.members;
        b.dynamic = plan.dynamic;
        b.trigger = plan.trigger;
        b.builtMass = plan.rigidbody ? plan.rigidbody->mass : 0.0f;
        b.mass = plan.dynamic ? ValidMass(plan.rigidbody->mass) : 0.0f;
        if (plan.dynamic && b.mass != plan.rigidbody->mass)
            scene.log().Error("Rigidbody on '" + plan.object->name + "' has mass " +
                              std::to_string(plan.rigidbody->mass) + "; using 1");
        b.thickness = std::numeric_limits<float>::infinity();
        for (const Member& m : b.members) b.thickness = std::min(b.thickness, m.collider->Thickness(m.key));

        btCollisionShape* shape = nullptr;
        const Member& first = b.members.front();
        if (b.members.size() == 1 && first.local == Pose{}) {
            shape = first.collider->shape_.get();
        } else {
            b.compound = std::make_unique<btCompoundShape>(true, int(b.members.size()));
            for (const Member& m : b.members) b.compound->addChildShape(ToBt(m.local), m.collider->shape_.get());
            shape = b.compound.get();
        }

        Pose pose = ReadPose(b);
        bool finite = Finite(pose);
        if (!finite) pose = Pose{};
        btVector3 inertia(0, 0, 0);
        if (b.dynamic) shape->calculateLocalInertia(b.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape, inertia);
        info.m_startWorldTransform = ToBt(pose);
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserPointer(&b);
        int flags = b.rb->getCollisionFlags();
        if (!b.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.rb->setCollisionFlags(flags);
        b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
        ApplyMaterial(b);

        b.synced = b.applied = b.to = b.from = pose;
        b.written = b.rb->getWorldTransform();
        for (const Member& m : b.members) m.collider->body_ = &b;
        if (b.rigidbody) b.rigidbody->body_ = &b;

        bool ok = finite;
        if (b.dynamic) {
            Rigidbody& r = *b.rigidbody;
            ok = ok && !r.nonFinite_ && Finite(r.velocity_) && Finite(r.angularVelocity_);
            if (ok) {
                b.rb->setLinearVelocity(ToBt(r.velocity_));
                b.rb->setAngularVelocity(ToBt(r.angularVelocity_));
            }
        }
        if (ok) {
            const bool raysOnly =
                std::all_of(b.members.begin(), b.members.end(), [](const Member& m) { return m.raycastOnly; });
            if (raysOnly)
                world->addRigidBody(b.rb.get(), btBroadphaseProxy::StaticFilter, 0);  // pairs with nothing
            else
                world->addRigidBody(b.rb.get());
            b.inWorld = true;
            if (!b.dynamic) b.rb->forceActivationState(ISLAND_SLEEPING);
        } else if (b.dynamic) {
            b.nonFinite = true;
            b.rigidbody->nonFinite_ = true;
        }
        order.insert(std::lower_bound(order.begin(), order.end(), &b,
                                      [](const Body* x, const Body* y) { return x->key < y->key; }),
                     &b);
        bodies.emplace(b.key, std::move(owned));
        contactsFresh = true;
    }

    void ApplyMaterial(Body& b) {
        const Rigidbody* r = b.rigidbody;
        float friction = r ? r->friction : settings.defaultFriction;
        float restitution = r ? r->restitution : settings.defaultRestitution;
        for (const Member& m : b.members) {
            if (m.collider->friction) {
                friction = *m.collider->friction;
                break;
            }
        }
        for (const Member& m : b.members) {
            if (m.collider->restitution) {
                restitution = *m.collider->restitution;
                break;
            }
        }
        btRigidBody& rb = *b.rb;
        rb.setFriction(std::isfinite(friction) ? std::max(0.0f, friction) : 0.0f);
        rb.setRestitution(Clamp01(restitution));
        if (!b.dynamic) return;
        rb.setRollingFriction(std::isfinite(r->rollingFriction) ? std::max(0.0f, r->rollingFriction) : 0.0f);
        rb.setDamping(Clamp01(r->linearDamping), Clamp01(r->angularDamping));
        rb.setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
        if (r->useCcd && std::isfinite(b.thickness)) {
            // Sweep when a tick moves it more than half its thickness, with a sphere inside it.
            rb.setCcdMotionThreshold(0.5f * b.thickness);
            rb.setCcdSweptSphereRadius(0.4f * b.thickness);
        } else {
            rb.setCcdMotionThreshold(0.0f);
            rb.setCcdSweptSphereRadius(0.0f);
        }
    }

    void Teardown(Body& b) {
        if (b.inWorld) {
            if (!closing) WakeAround(*broadphase, b);
            world->removeRigidBody(b.rb.get());
        }
        b.inWorld = false;
        if (Rigidbody* r = b.rigidbody) {
            // Keep the motion for a rebuild of the same body.
            if (b.dynamic && !b.nonFinite && b.rb) {
                r->velocity_ = ToGlm(b.rb->getLinearVelocity());
                r->angularVelocity_ = ToGlm(b.rb->getAngularVelocity());
            }
            r->body_ = nullptr;
        }
        for (const Member& m : b.members) m.collider->body_ = nullptr;
        order.erase(std::remove(order.begin(), order.end(), &b), order.end());
        contactsFresh = true;
        bodies.erase(b.key);
    }

    void LeaveNonFinite(Body& b) {
        if (b.inWorld) {
            WakeAround(*broadphase, b);
            world->removeRigidBody(b.rb.get());
        }
        b.inWorld = false;
        b.nonFinite = true;
        if (b.rigidbody) b.rigidbody->nonFinite_ = true;
        scene.log().Warning("Physics: '" + b.object->name +
                            "' left the simulation: its pose or motion is not a number");
    }

    // ---- Stepping -------------------------------------------------------------------------

    // Transforms moved by the game since the last Step: dynamic bodies jump there, the others
    // glide there over this Step's ticks.
    void ReadPoses(int ticks) {
        for (Body* bp : order) {
            Body& b = *bp;
            if (!b.inWorld) continue;
            Pose current = ReadPose(b);
            if (current == b.synced) continue;
            if (b.dynamic) {
                if (!Finite(current)) {
                    LeaveNonFinite(b);
                    continue;
                }
                btTransform t = ToBt(current);
                WakeAround(*broadphase, b);
                Wake(b);
                b.rb->setWorldTransform(t);
                b.rb->setInterpolationWorldTransform(t);
                b.written = t;
                b.synced = current;
                contactsFresh = true;
            } else if (ticks > 0 && Finite(current)) {
                b.from = b.applied;
                b.to = current;
                b.synced = current;
                b.moving = true;
            }
        }
    }

    // How many parts each of this Step's ticks is run in. A solid body gliding toward a dynamic
    // one may close in on it by at most maxGlideCloseIn of that body's width in that direction in
    // one part: a coin lying on a lifted table is pushed up, never swallowed by it, while the
    // plate shoving coins along their wide side needs no split. At most maxGlideSplit parts.
    int GlideSplit(int ticks) const {
        if (ticks <= 0 || !(settings.maxGlideCloseIn > 0.0f)) return 1;
        float parts = 1;
        for (const Body* b : order)
            if (b->inWorld && !b->dynamic && b->moving && !b->trigger) parts = std::max(parts, GlideParts(*b));
        return int(std::min(std::ceil(parts / float(ticks)), float(std::max(1, settings.maxGlideSplit))));
    }

    // The parts of this Step's glide of kinematic body k that the dynamic bodies it may reach need.
    float GlideParts(const Body& k) const {
        const btCollisionShape& shape = *k.rb->getCollisionShape();
        btTransform identity;
        identity.setIdentity();
        btVector3 lo, hi, toLo, toHi;
        shape.getAabb(ToBt(k.from), lo, hi);
        shape.getAabb(ToBt(k.to), toLo, toHi);
        lo.setMin(toLo);
        hi.setMax(toHi);
        BodyCollector<btBroadphaseAabbCallback> near;
        broadphase->aabbTest(lo, hi, near);
        shape.getAabb(identity, lo, hi);  // k's own box, in its frame

        const glm::quat turn = k.to.rotation * glm::inverse(k.from.rotation);
        const float angle = 2.0f * std::acos(std::min(1.0f, std::abs(turn.w)));
        float parts = 1;
        for (const Body* d : near.bodies) {
            if (!d->dynamic || !d->inWorld || d->nonFinite) continue;
            const btTransform& pose = d->rb->getWorldTransform();
            const glm::vec3 x = ToGlm(pose.getOrigin());
            const glm::vec3 n =
                k.from.rotation * Outward(glm::inverse(k.from.rotation) * (x - k.from.position), ToGlm(lo), ToGlm(hi));
            // How far k's surface near d closes in on it (its turn sweeps d's extent too), and d's
            // width along that line.
            const glm::vec3 moved = k.to.position + turn * (x - k.from.position) - x;
            btVector3 dLo, dHi;
            d->rb->getCollisionShape()->getAabb(identity, dLo, dHi);
            const glm::vec3 half = ToGlm(dHi - dLo) * 0.5f;
            const btMatrix3x3& axes = pose.getBasis();
            float width = 0;
            for (int i = 0; i < 3; ++i) width += 2.0f * half[i] * std::abs(glm::dot(n, ToGlm(axes.getColumn(i))));
            const float closing = std::max(0.0f, glm::dot(moved, n)) + angle * glm::length(half);
            if (width > 0) parts = std::max(parts, closing / (settings.maxGlideCloseIn * width));
        }
        return parts;
    }

    // The unit direction from box [lo, hi] toward point p, both in the box's frame: from the
    // nearest point of the box, or out of its nearest face when p lies inside.
    static glm::vec3 Outward(const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi) {
        const glm::vec3 away = p - glm::clamp(p, lo, hi);
        if (glm::dot(away, away) > 1e-12f) return glm::normalize(away);
        glm::vec3 n(0.0f);
        float least = std::numeric_limits<float>::max();
        for (int i = 0; i < 3; ++i) {
            if (hi[i] - p[i] < least) least = hi[i] - p[i], n = glm::vec3(0.0f), n[i] = 1.0f;
            if (p[i] - lo[i] < least) least = p[i] - lo[i], n = glm::vec3(0.0f), n[i] = -1.0f;
        }
        return n;
    }

    // The tick's kinematic poses and pending pushes. True when contacts may change this tick:
    // a dynamic body is awake, a trigger glides, or bodies came or went. (A solid body gliding
    // into a still one wakes it, which AnyAwake sees after the tick.)
    bool BeforeTick(int tick, int ticks) {
        bool active = contactsFresh;
        for (Body* bp : order) {
            Body& b = *bp;
            b.stirred = contactsFresh;
            if (!b.inWorld) continue;
            btRigidBody& rb = *b.rb;
            if (!b.dynamic) {
                if (b.moving) {
                    b.stirred = true;
                    if (rb.getActivationState() != DISABLE_DEACTIVATION) rb.forceActivationState(DISABLE_DEACTIVATION);
                    b.applied = Interpolate(b.from, b.to, float(tick + 1) / float(ticks));
                    rb.setWorldTransform(ToBt(b.applied));
                    active = active || b.trigger;
                } else if (rb.getActivationState() != ISLAND_SLEEPING) {
                    rb.setLinearVelocity(btVector3(0, 0, 0));
                    rb.setAngularVelocity(btVector3(0, 0, 0));
                    rb.forceActivationState(ISLAND_SLEEPING);
                }
                continue;
            }
            const Rigidbody& r = *b.rigidbody;
            glm::vec3 force = r.force_ + r.acceleration_ * b.mass;
            if (force != glm::vec3(0.0f) && Finite(force)) {
                Wake(b);
                rb.applyCentralForce(ToBt(force));
            }
            if (rb.getActivationState() == ISLAND_SLEEPING) continue;  // checked when it fell asleep
            if (!Finite(rb.getWorldTransform()) || !Finite(rb.getLinearVelocity()) ||
                !Finite(rb.getAngularVelocity())) {
                LeaveNonFinite(b);
                continue;
            }
            b.stirred = true;
            active = true;
        }
        return active;
    }

    bool AnyAwake() const {
        for (const Body* b : order)
            if (b->Awake()) return true;
        return false;
    }

    void AfterTick() {
        for (Body* bp : order) {
            Body& b = *bp;
            if (!b.inWorld || !b.dynamic) continue;
            const btRigidBody& rb = *b.rb;
            if (rb.getActivationState() == ISLAND_SLEEPING) continue;
            if (!Finite(rb.getWorldTransform()) || !Finite(rb.getLinearVelocity()) || !Finite(rb.getAngularVelocity()))
                LeaveNonFinite(b);
        }
    }

    // Whether anything that shapes the bodies changed without an enable or disable: a collider's
    // size, scale, trigger flag or parent, a part's place under its body, a body's mass or
    // kind. Materials are applied on the way, as they need no rebuild.
    bool Changed() {
        for (Collider* c : shapeless)
            if (!(c->CurrentKey() == c->builtKey_)) return true;
        for (Body* b : order) {
            if (const Rigidbody* r = b->rigidbody)
                if (r->isKinematic == b->dynamic || r->mass != b->builtMass) return true;
            for (const Member& m : b->members) {
                const Collider& c = *m.collider;
                if (c.isTrigger != m.trigger || !(ParentRef(c) == m.parent)) return true;
                if (c.raycastOnly != m.raycastOnly) return true;
                if (!(c.CurrentKey() == m.key)) return true;
                if (b->rigidbody && !(LocalPose(c, *b->object) == m.local)) return true;
            }
            if (b->rigidbody) ApplyMaterial(*b);
        }
        return false;
    }

    void WritePoses() {
        for (Body* bp : order) {
            Body& b = *bp;
            b.moving = false;
            if (!b.inWorld || !b.dynamic) continue;
            const btTransform& t = b.rb->getWorldTransform();
            if (t == b.written) continue;
            Transform& tr = b.object->transform();
            tr.SetPosition(ToGlm(t.getOrigin()));
            tr.SetRotation(glm::normalize(ToGlm(t.getRotation())));
            b.written = t;
            b.synced = ObjectPose(*b.object);  // read back: parents' matrices round
        }
    }

    int Step(double frameDt) {
        auto start = std::chrono::steady_clock::now();
        if (!(frameDt > 0.0) || !std::isfinite(frameDt)) frameDt = 0.0;
        const double dt = settings.fixedStep;
        accumulator += frameDt;
        // A hair of slack so 1/60 s frames give exactly two 1/120 s ticks despite rounding.
        int due = int(std::floor(accumulator / dt + 1e-6));
        accumulator = std::max(0.0, accumulator - due * dt);
        int ticks = std::min(due, settings.maxTicksPerStep);
        stats.droppedTicks += uint64_t(due - ticks);

        if (dirty || AnyMarked() || Changed()) Reconcile();
        ReadPoses(ticks);
        // A fast glide runs the frame's ticks in shorter parts, so that no part carries a solid
        // body further than a thin body could be pressed into it and still be pushed back out.
        const int split = GlideSplit(ticks);
        const int steps = ticks * split;
        const double part = dt / split;
        stats.splitTicks += uint64_t(split > 1 ? ticks : 0);
        for (int i = 0; i < steps; ++i) {
            if (dirty || AnyMarked()) Reconcile();
            bool active = BeforeTick(i, steps);
            WakeReachable(*broadphase, order, settings, float(part));
            world->stepSimulation(btScalar(part), 1, btScalar(part));
            AfterTick();
            if ((i + 1) % split == 0) ++stats.ticks;
            // With everything asleep and still, no contact can start or end.
            if (active || AnyAwake()) DeliverStarts(FindStarts());
            UpdateRest(*dispatcher, order, settings, float(part));
        }
        if (ticks > 0) {
            for (Rigidbody* r : rigidbodies) {
                r->force_ = glm::vec3(0.0f);
                r->acceleration_ = glm::vec3(0.0f);
            }
        }
        if (dirty || AnyMarked()) Reconcile();
        WritePoses();
        stats.lastTicks = ticks;
        stats.lastStepMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return ticks;
    }

    // ---- Contacts -------------------------------------------------------------------------

    // Pairs touching after this tick that were not before. A pair starts touching when a contact
    // point comes within touchDistance, and stays touching while its manifold keeps any point, so
    // a resting coin's jitter never reports twice. Only pairs with a stirred body can change; the
    // others keep what they had.
    std::vector<StartEvent> FindStarts() {
        std::vector<uint64_t> stirred;  // in key order, as `order` is
        for (Body* b : order) {
            b->stirred = b->stirred || b->Awake();
            if (b->stirred) stirred.push_back(b->key);
        }
        auto isStirred = [&](uint64_t key) { return std::binary_search(stirred.begin(), stirred.end(), key); };

        std::vector<Touch> now;
        int count = dispatcher->getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            Body* a = BodyOf(m->getBody0());
            Body* b = BodyOf(m->getBody1());
            if (!a || !b || a == b || !(a->stirred || b->stirred)) continue;
            int best = 0;
            for (int p = 1; p < points; ++p)
                if (m->getContactPoint(p).getDistance() < m->getContactPoint(best).getDistance()) best = p;
            const btManifoldPoint& pt = m->getContactPoint(best);
            Touch t;
            if (a->key > b->key) std::swap(a, b);
            t.a = a->key;
            t.b = b->key;
            t.bodyA = a;
            t.bodyB = b;
            t.distance = pt.getDistance();
            t.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
            now.push_back(t);
        }
        std::sort(now.begin(), now.end());

        std::vector<PairKey> kept;  // pairs of still bodies, as they were
        for (const PairKey& k : touching)
            if (!isStirred(k.a) && !isStirred(k.b)) kept.push_back(k);
        std::vector<PairKey> next;
        std::vector<StartEvent> starts;
        next.reserve(now.size());
        size_t old = 0;  // both lists are sorted: walk them side by side
        for (size_t i = 0; i < now.size(); ++i) {
            const Touch& t = now[i];
            if (i > 0 && now[i - 1].a == t.a && now[i - 1].b == t.b) continue;  // first is the deepest
            PairKey key{t.a, t.b};
            while (old < touching.size() && touching[old] < key) ++old;
            bool was = old < touching.size() && touching[old] == key;
            if (!was && !(t.distance <= settings.touchDistance)) continue;
            next.push_back(key);
            if (!was) starts.push_back({t.bodyA->object->Ref(), t.bodyB->object->Ref(), t.point});
        }
        touching.clear();
        std::merge(kept.begin(), kept.end(), next.begin(), next.end(), std::back_inserter(touching));
        contactsFresh = false;
        return starts;
    }

    // Handlers may destroy or create objects, or even clear the scene: each side is looked up
    // again before its call, and a pair with a side marked for destruction says nothing more.
    void DeliverStarts(const std::vector<StartEvent>& starts) {
        for (const StartEvent& e : starts) {
            for (int side = 0; side < 2; ++side) {
                GameObject* self = scene.Get(side == 0 ? e.a : e.b);
                GameObject* other = scene.Get(side == 0 ? e.b : e.a);
                if (!self || !other || self->MarkedForDestroy() || other->MarkedForDestroy()) break;
                scene.DeliverCollision(*self, Collision{other->Ref(), e.point});
            }
        }
    }

    // ---- Queries --------------------------------------------------------------------------

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, bool includeTriggers) {
        if (dirty || AnyMarked()) Reconcile();
        float length = glm::length(ray.direction);
        if (!(length > 0.0f) || !std::isfinite(length) || !Finite(ray.origin)) return std::nullopt;
        float limit = std::min(maxDistance, settings.maxRayDistance);
        if (!(limit > 0.0f)) return std::nullopt;
        Ray unit{ray.origin, ray.direction / length};
        btVector3 from = ToBt(unit.origin);
        btVector3 to = ToBt(unit.origin + unit.direction * limit);
        RayCandidates candidates(from, to);
        broadphase->rayTest(from, to, candidates);
        std::sort(candidates.bodies.begin(), candidates.bodies.end(),
                  [](const Body* x, const Body* y) { return x->key < y->key; });
        candidates.bodies.erase(std::unique(candidates.bodies.begin(), candidates.bodies.end()),
                                candidates.bodies.end());

        std::optional<RaycastHit> best;
        for (const Body* b : candidates.bodies) {
            if (!b->inWorld || b->object->MarkedForDestroy()) continue;
            for (const Member& m : b->members) {
                if (m.trigger && !includeTriggers) continue;
                if (m.collider->gameObject().MarkedForDestroy()) continue;
                auto hit = m.collider->Raycast(unit, limit);
                if (hit && (!best || hit->distance < best->distance)) best = hit;
            }
        }
        return best;
    }
};

}  // namespace physics

using physics::ToBt;
using physics::ToGlm;

PhysicsWorld::PhysicsWorld(Scene& scene, PhysicsSettings settings)
    : impl_(std::make_unique<physics::WorldImpl>(*this, scene, settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

Scene& PhysicsWorld::scene() const { return impl_->scene; }
const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!physics::Finite(gravity)) return;
    impl_->gravity = gravity;
    impl_->world->setGravity(ToBt(gravity));
    // Bodies asleep under the old pull would float under the new one.
    for (auto& [key, b] : impl_->bodies) physics::Wake(*b);
}

glm::vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

int PhysicsWorld::Step(double frameDt) { return impl_->Step(frameDt); }

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, bool includeTriggers) {
    return impl_->Raycast(ray, maxDistance, includeTriggers);
}

std::vector<Rigidbody*> PhysicsWorld::BodiesOutside(const Bounds& box) const {
    std::vector<Rigidbody*> out;
    for (auto& [key, b] : impl_->bodies) {
        if (!b->dynamic || !b->rigidbody) continue;
        if (b->nonFinite || (b->inWorld && !box.Contains(ToGlm(b->rb->getWorldTransform().getOrigin()))))
            out.push_back(b->rigidbody);
    }
    return out;
}

std::vector<Rigidbody*> PhysicsWorld::NonFiniteBodies() const {
    std::vector<Rigidbody*> out;
    for (auto& [key, b] : impl_->bodies)
        if (b->nonFinite && b->rigidbody) out.push_back(b->rigidbody);
    return out;
}

PhysicsStats PhysicsWorld::Stats() const {
    PhysicsStats s = impl_->stats;
    for (auto& [key, b] : impl_->bodies) {
        if (!b->inWorld) continue;
        ++s.bodies;
        if (!b->dynamic) continue;
        ++s.dynamicBodies;
        if (b->resting)
            ++s.restingBodies;
        else if (b->rb->getActivationState() != ISLAND_SLEEPING)
            ++s.awakeBodies;
    }
    return s;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_ == this) return;
    if (collider.world_) collider.world_->Remove(collider);
    collider.world_ = this;
    impl_->colliders.push_back(&collider);
    impl_->dirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this) return;
    if (collider.body_) impl_->Teardown(*collider.body_);
    auto& list = impl_->colliders;
    list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
    collider.world_ = nullptr;
    impl_->dirty = true;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world_ == this) return;
    if (body.world_) body.world_->Remove(body);
    body.world_ = this;
    // A body enabled again starts afresh if it had gone bad.
    if (body.nonFinite_ || !physics::Finite(body.velocity_) || !physics::Finite(body.angularVelocity_)) {
        body.velocity_ = body.angularVelocity_ = glm::vec3(0.0f);
        body.nonFinite_ = false;
    }
    impl_->rigidbodies.push_back(&body);
    impl_->dirty = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.world_ != this) return;
    if (body.body_) impl_->Teardown(*body.body_);
    auto& list = impl_->rigidbodies;
    list.erase(std::remove(list.begin(), list.end(), &body), list.end());
    body.world_ = nullptr;
    impl_->dirty = true;
}

}  // namespace bt
