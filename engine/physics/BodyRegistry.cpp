// The bodies of a physics world. Sections: membership (which bodies the enabled components make
// and when to look again); building and tearing down bodies.
#include "engine/physics/BodyRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Resting.h"
#include "engine/physics/Rigidbody.h"

namespace bt::physics {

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

namespace {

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

}  // namespace

BodyRegistry::BodyRegistry(PhysicsWorld& owner, Scene& scene, const PhysicsSettings& settings, BulletWorld& bullet,
                           ContactTracker& contacts)
    : owner_(owner), scene_(scene), settings_(settings), bullet_(bullet), contacts_(contacts) {}

BodyRegistry::~BodyRegistry() {
    closing_ = true;
    while (!bodies_.empty()) Teardown(*bodies_.begin()->second);
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->body_ = nullptr;
    }
    for (Rigidbody* r : rigidbodies_) {
        r->world_ = nullptr;
        r->body_ = nullptr;
    }
}

// ---- Membership ---------------------------------------------------------------------------

void BodyRegistry::Add(Collider& collider) {
    if (collider.world_ == &owner_) return;
    if (collider.world_) collider.world_->Remove(collider);
    collider.world_ = &owner_;
    colliders_.push_back(&collider);
    dirty_ = true;
}

void BodyRegistry::Remove(Collider& collider) {
    if (collider.world_ != &owner_) return;
    if (collider.body_) Teardown(*collider.body_);
    std::erase(colliders_, &collider);
    collider.world_ = nullptr;
    dirty_ = true;
}

void BodyRegistry::Add(Rigidbody& body) {
    if (body.world_ == &owner_) return;
    if (body.world_) body.world_->Remove(body);
    body.world_ = &owner_;
    // A body enabled again starts afresh if it had gone bad.
    if (body.nonFinite_ || !Finite(body.velocity_) || !Finite(body.angularVelocity_)) {
        body.velocity_ = body.angularVelocity_ = glm::vec3(0.0f);
        body.nonFinite_ = false;
    }
    rigidbodies_.push_back(&body);
    dirty_ = true;
}

void BodyRegistry::Remove(Rigidbody& body) {
    if (body.world_ != &owner_) return;
    if (body.body_) Teardown(*body.body_);
    std::erase(rigidbodies_, &body);
    body.world_ = nullptr;
    dirty_ = true;
}

void BodyRegistry::Sync(bool checkShapes) {
    if (dirty_ || AnyMarked() || (checkShapes && Changed())) Reconcile();
}

// True when a body's object or a member's object was marked for destruction since the last
// Reconcile: it must leave before the next tick.
bool BodyRegistry::AnyMarked() {
    const uint64_t marks = scene_.DestroyMarks();
    if (marks == seenMarks_) return false;
    for (const Body* b : order_) {
        if (b->object->MarkedForDestroy()) return true;
        for (const Member& m : b->members)
            if (m.collider->gameObject().MarkedForDestroy()) return true;
    }
    seenMarks_ = marks;
    return false;
}

// Whether anything that shapes the bodies changed without an enable or disable: a collider's
// size, scale, trigger flag or parent, a part's place under its body, a body's mass or kind.
// Materials are applied on the way, as they need no rebuild.
bool BodyRegistry::Changed() {
    for (Collider* c : shapeless_)
        if (!(c->CurrentKey() == c->builtKey_)) return true;
    for (Body* b : order_) {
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

void BodyRegistry::Reconcile() {
    dirty_ = false;
    const Plans plans = PlanBodies();
    // Bodies no longer wanted, or built differently, go first.
    for (auto it = bodies_.begin(); it != bodies_.end();) {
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
        auto it = bodies_.find(key);
        if (it == bodies_.end())
            Build(plan);
        else
            ApplyMaterial(*it->second);
    }
    // Pairs with a body that left are over.
    contacts_.ForgetIf([&](uint64_t key) { return !Present(key); });
}

Plans BodyRegistry::PlanBodies() {
    Plans plans;
    for (Rigidbody* r : rigidbodies_) {
        if (!r->IsActiveAndEnabled()) continue;
        Plan& p = plans[RigidbodyKey(*r)];
        p.key = RigidbodyKey(*r);
        p.object = &r->gameObject();
        p.rigidbody = r;
        p.dynamic = !r->isKinematic;
    }
    PlanColliders(plans);
    return plans;
}

// Each enabled collider with a shape joins its Rigidbody's plan or has one of its own, in key order.
void BodyRegistry::PlanColliders(Plans& plans) {
    std::vector<std::pair<uint64_t, Collider*>> sorted;
    sorted.reserve(colliders_.size());
    for (Collider* c : colliders_)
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
    shapeless_.clear();
    for (auto& [key, c] : sorted) {
        if (!EnsureShape(*c)) {
            shapeless_.push_back(c);
            continue;
        }
        Rigidbody* owner = c->AttachedRigidbody();
        if (owner && owner->world_ != &owner_) owner = nullptr;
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
    for (auto& [key, c] : triggersOnBodies) {
        Plan& p = plans[RigidbodyKey(*c->AttachedRigidbody())];
        if (p.solid) {
            alone(key, c);
        } else {
            p.members.push_back({c, c->builtKey_, LocalPose(*c, *p.object), true, ParentRef(*c), c->raycastOnly});
            p.trigger = true;
        }
    }
}

// Builds the collider's shape for its current key; false when it cannot have one.
bool BodyRegistry::EnsureShape(Collider& c) {
    ShapeKey key = c.CurrentKey();
    if (c.shapeTried_ && c.builtKey_ == key) return c.shape_ != nullptr;
    if (c.body_) Teardown(*c.body_);  // it points at the old shape
    c.shape_ = c.BuildShape(key);
    c.builtKey_ = key;
    c.shapeTried_ = true;
    return c.shape_ != nullptr;
}

// The collider's center and rotation in the frame of the body object (scale applied, as Bullet
// bodies carry none). Read from local values only, so it is exact while nothing moves.
Pose BodyRegistry::LocalPose(const Collider& c, const GameObject& bodyObject) {
    glm::vec3 p = c.LocalCenter();
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    for (const GameObject* o = &c.gameObject(); o && o != &bodyObject; o = o->Parent()) {
        const Transform& t = o->transform();
        p = t.localPosition + t.localRotation * (t.localScale * p);
        q = t.localRotation * q;
    }
    return {bodyObject.transform().LossyScale() * p, q};
}

bool BodyRegistry::Present(uint64_t key) const {
    auto it = bodies_.find(key);
    return it != bodies_.end() && it->second->inWorld;
}

// ---- Building and tearing down ------------------------------------------------------------

Pose BodyRegistry::ReadPose(const Body& b) {
    return b.rigidbody ? ObjectPose(*b.object) : b.members.front().collider->WorldPose();
}

void BodyRegistry::Build(const Plan& plan) {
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
        scene_.log().Error("Rigidbody on '" + plan.object->name + "' has mass " + std::to_string(plan.rigidbody->mass) +
                           "; using 1");
    b.thickness = std::numeric_limits<float>::infinity();
    for (const Member& m : b.members) b.thickness = std::min(b.thickness, m.collider->Thickness(m.key));

    Pose pose = ReadPose(b);
    const bool finite = Finite(pose);
    if (!finite) pose = Pose{};
    b.synced = b.applied = b.to = b.from = pose;
    MakeRigidBody(b);
    for (const Member& m : b.members) m.collider->body_ = &b;
    if (b.rigidbody) b.rigidbody->body_ = &b;
    Enter(b, finite);
    order_.insert(std::lower_bound(order_.begin(), order_.end(), &b,
                                   [](const Body* x, const Body* y) { return x->key < y->key; }),
                  &b);
    bodies_.emplace(b.key, std::move(owned));
    contacts_.Stir();
}

// The Bullet body at b.synced: one member's own shape, or a compound of them all.
void BodyRegistry::MakeRigidBody(Body& b) {
    btCollisionShape* shape = nullptr;
    const Member& first = b.members.front();
    if (b.members.size() == 1 && first.local == Pose{}) {
        shape = first.collider->shape_.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, int(b.members.size()));
        for (const Member& m : b.members) b.compound->addChildShape(ToBt(m.local), m.collider->shape_.get());
        shape = b.compound.get();
    }
    btVector3 inertia(0, 0, 0);
    if (b.dynamic) shape->calculateLocalInertia(b.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape, inertia);
    info.m_startWorldTransform = ToBt(b.synced);
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&b);
    int flags = b.rb->getCollisionFlags();
    if (!b.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.rb->setCollisionFlags(flags);
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
    ApplyMaterial(b);
    b.written = b.rb->getWorldTransform();
}

// Adds b to the Bullet world with the motion its Rigidbody kept, unless its pose or motion is bad.
void BodyRegistry::Enter(Body& b, bool finite) {
    bool ok = finite;
    if (b.dynamic) {
        Rigidbody& r = *b.rigidbody;
        ok = ok && !r.nonFinite_ && Finite(r.velocity_) && Finite(r.angularVelocity_);
        if (ok) {
            b.rb->setLinearVelocity(ToBt(r.velocity_));
            b.rb->setAngularVelocity(ToBt(r.angularVelocity_));
        }
    }
    if (ok && bullet_.broadphase->Full()) {
        scene_.log().Warning("Physics: '" + b.object->name + "' left out of the simulation: it already holds " +
                             std::to_string(settings_.maxBodies) + " bodies");
        return;
    }
    if (ok) {
        const bool raysOnly =
            std::all_of(b.members.begin(), b.members.end(), [](const Member& m) { return m.raycastOnly; });
        if (raysOnly)
            bullet_.world->addRigidBody(b.rb.get(), btBroadphaseProxy::StaticFilter, 0);  // pairs with nothing
        else
            bullet_.world->addRigidBody(b.rb.get());
        b.inWorld = true;
        if (!b.dynamic) b.rb->forceActivationState(ISLAND_SLEEPING);
    } else if (b.dynamic) {
        b.nonFinite = true;
        b.rigidbody->nonFinite_ = true;
    }
}

void BodyRegistry::ApplyMaterial(Body& b) {
    const Rigidbody* r = b.rigidbody;
    float friction = r ? r->friction : settings_.defaultFriction;
    float restitution = r ? r->restitution : settings_.defaultRestitution;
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
    rb.setSleepingThresholds(settings_.sleepLinearSpeed, settings_.sleepAngularSpeed);
    if (r->useCcd && std::isfinite(b.thickness)) {
        // Sweep when a tick moves it more than half its thickness, with a sphere inside it.
        rb.setCcdMotionThreshold(0.5f * b.thickness);
        rb.setCcdSweptSphereRadius(0.4f * b.thickness);
    } else {
        rb.setCcdMotionThreshold(0.0f);
        rb.setCcdSweptSphereRadius(0.0f);
    }
}

void BodyRegistry::Teardown(Body& b) {
    if (b.inWorld) {
        if (!closing_) WakeAround(*bullet_.broadphase, b);
        bullet_.world->removeRigidBody(b.rb.get());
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
    std::erase(order_, &b);
    contacts_.Stir();
    bodies_.erase(b.key);
}

void BodyRegistry::LeaveNonFinite(Body& b) {
    if (b.inWorld) {
        WakeAround(*bullet_.broadphase, b);
        bullet_.world->removeRigidBody(b.rb.get());
    }
    b.inWorld = false;
    b.nonFinite = true;
    if (b.rigidbody) b.rigidbody->nonFinite_ = true;
    scene_.log().Warning("Physics: '" + b.object->name + "' left the simulation: its pose or motion is not a number");
}

}  // namespace bt::physics
