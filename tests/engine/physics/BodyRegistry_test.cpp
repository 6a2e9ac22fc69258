// Which bodies the enabled components make, seen through the world's counts: parts under a
// Rigidbody share its body, triggers beside solid parts and mesh colliders get their own, a
// Rigidbody with nothing to collide takes no part, and changes are picked up at the next Step.
#include "engine/physics/BodyRegistry.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

// Builds small arrangements of colliders and Rigidbodies, runs a frame and reads how many bodies
// the physics world then has and how many of them are dynamic. The frame is essential, because
// component changes become bodies only at the next Step. The first test goes through fixed
// arrangements, each in a scene of its own; the second keeps one scene and changes it between
// frames. Solid and trigger boxes come from one helper and a one-triangle mesh from another.
GameObject& Part(Scene& scene, GameObject& parent, glm::vec3 at, bool trigger = false) {
    GameObject& o = scene.CreateObject("part", &parent);
    o.transform().localPosition = at;
    o.AddComponentWith<BoxCollider>([&](BoxCollider& b) { b.isTrigger = trigger; });
    return o;
}

// Three vertices make one triangle, the least that gives the mesh a body.
MeshCollider& Ramp(GameObject& o) {
    return o.AddComponentWith<MeshCollider>([](MeshCollider& m) { m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}; });
}

TEST(BodyRegistry, ComponentsMakeTheBodiesTheirArrangementCallsFor) {
    struct Case {
        const char* name;
        std::function<void(Scene&, GameObject& root)> build;
        // dynamic counts those among bodies that the simulation moves, so it is at most the same
        // number.
        size_t bodies, dynamic;
    };
    const Case cases[] = {
        {"two solid parts under one Rigidbody",
         [](Scene& s, GameObject& root) {
             root.AddComponent<Rigidbody>();
             Part(s, root, {-1, 0, 0});
             Part(s, root, {1, 0, 0});
         },
         1, 1},
        {"a trigger beside a solid part",
         [](Scene& s, GameObject& root) {
             root.AddComponent<Rigidbody>();
             Part(s, root, {-1, 0, 0});
             // The trigger cannot join the solid part's body, so it becomes a second one, which is
             // not counted as dynamic.
             Part(s, root, {1, 0, 0}, true);
         },
         2, 1},
        {"triggers only: a body of triggers",
         [](Scene& s, GameObject& root) {
             root.AddComponent<Rigidbody>();
             Part(s, root, {-1, 0, 0}, true);
             Part(s, root, {1, 0, 0}, true);
         },
         1, 1},
        {"a Rigidbody with nothing to collide", [](Scene&, GameObject& root) { root.AddComponent<Rigidbody>(); }, 0, 0},
        {"a mesh under a Rigidbody stays a body of its own",
         [](Scene& s, GameObject& root) {
             root.AddComponent<Rigidbody>();
             Part(s, root, {0, 2, 0});
             // The mesh sits on the Rigidbody's own object and still stays out of its body: the
             // box makes the dynamic one, the mesh the other.
             Ramp(root);
         },
         2, 1},
        {"colliders without a Rigidbody, each its own",
         [](Scene& s, GameObject& root) {
             Part(s, root, {-1, 0, 0});
             Part(s, root, {1, 0, 0}, true);
         },
         2, 0},
        {"a disabled part takes no part",
         [](Scene& s, GameObject& root) {
             root.AddComponent<Rigidbody>();
             Part(s, root, {-1, 0, 0});
             // Only the collider is disabled; the Rigidbody keeps its body through the other part.
             Part(s, root, {1, 0, 0}).GetComponent<BoxCollider>()->SetEnabled(false);
         },
         1, 1},
    };
    for (const Case& c : cases) {
        test::BareScene s;
        GameObject& root = s.scene.CreateObject("root");
        root.transform().localPosition = {0, 5, 0};
        c.build(s.scene, root);
        s.Frame();
        EXPECT_EQ(s.physics.Stats().bodies, c.bodies) << c.name;
        EXPECT_EQ(s.physics.Stats().dynamicBodies, c.dynamic) << c.name;
    }
}

TEST(BodyRegistry, ChangesAreBuiltAtTheNextStep) {
    test::BareScene s;
    GameObject& root = s.scene.CreateObject("root");
    auto& body = root.AddComponent<Rigidbody>();
    Part(s.scene, root, {0, 0, 0});
    MeshCollider& ramp = Ramp(s.scene.CreateObject("ramp"));
    // Emptied before the first frame, so the world never sees the triangle the helper put in.
    ramp.vertices.clear();
    s.Frame();
    ASSERT_EQ(s.physics.Stats().bodies, 1u) << "a mesh with no triangles has no body";
    ASSERT_EQ(s.physics.Stats().dynamicBodies, 1u);

    // Two unrelated changes share one frame: bodies rise from 1 to 2 while dynamic ones fall from
    // 1 to 0.
    body.isKinematic = true;
    ramp.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}};
    s.Frame();
    EXPECT_EQ(s.physics.Stats().bodies, 2u) << "the mesh got its triangles";
    EXPECT_EQ(s.physics.Stats().dynamicBodies, 0u) << "the Rigidbody turned kinematic";

    body.isKinematic = false;
    root.Child(0)->transform().localPosition.x = 3;  // a part's place under its body
    s.Frame();
    EXPECT_EQ(s.physics.Stats().dynamicBodies, 1u);
    // Cast straight down from y = 50 at x = 3. The ramp reaches only x = 1, so a hit here must
    // come from the moved part.
    const auto hit = s.physics.Raycast({{3, 50, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit.has_value()) << "the body was rebuilt around the part's new place";
    EXPECT_EQ(hit->collider->gameObject().name, "part");
    s.scene.Destroy(root);
    s.Frame();
    // The ramp's body is the one left.
    EXPECT_EQ(s.physics.Stats().bodies, 1u) << "gone with its object";
}

}  // namespace
}  // namespace bt
