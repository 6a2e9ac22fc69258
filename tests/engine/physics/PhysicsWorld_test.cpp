// The physics world on a bare scene: resting and sleeping coins, the kinematic pusher, collision
// starts (triggers included), objects leaving, template copies, rays, forces, determinism,
// non-finite bodies and both destruction orders.
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

// Builds small scenes, steps them one frame at a time, and compares poses, body counts, ray
// results and recorded collision starts with values worked out by hand. Tests on the `PhysicsTest`
// fixture share its scene, world and `hits` list; its object helpers attach a `Hits` listener that
// appends to that list, so the order of its entries is the order of delivery. Tests that need
// other settings, or whose cases would disturb one another, build a world of their own. Typically
// objects are made first, frames are run until they settle, that state is asserted, and then the
// behaviour under test is provoked.
constexpr float kRadius = 0.75f;
// Half of this, 0.075, is the height of the centre of a coin lying flat on a floor at y = 0, which
// is what the resting checks compare with. A coin lying on another has its centre at 0.225.
constexpr float kThickness = 0.15f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Writes "self<other" for every collision start it hears.
class Hits : public Cloneable<Hits, Component> {
public:
    // Not owned, and null records nothing. Copies made from a template carry the pointer along,
    // which is how the copies in the template tests write to the same list as everything else.
    std::vector<std::string>* out = nullptr;
    // Runs after the event is recorded, and is skipped when the other object is gone. It may
    // destroy `other`, so nothing here touches that object after the call.
    std::function<void(Hits&, GameObject& other)> onHit;
    void OnCollisionEnter(const Collision& c) override {
        GameObject* other = c.other.Get();
        // "coin<floor" means the coin heard about the floor. Both sides of a touch can listen, so
        // one touch gives two entries, and in the expected lists the side created first comes
        // first.
        if (out) out->push_back(gameObject().name + "<" + (other ? other->name : "?"));
        if (onHit && other) onHit(*this, *other);
    }
};

// A coin as the game builds it: a thin cylinder along local z on an object turned to lie flat.
GameObject& MakeCoin(Scene& scene, const std::string& name, glm::vec3 position, GameObject* parent = nullptr) {
    GameObject& o = scene.CreateObject(name, parent);
    o.transform().localPosition = position;
    // Turning by -90 degrees about x carries local +z to world +y, so the cylinder's axis (`axis =
    // 2`) points up and its round faces lie horizontal.
    o.transform().SetLocalEulerAngles({-90, 0, 0});
    o.AddComponentWith<CylinderCollider>([](CylinderCollider& c) {
        c.radius = kRadius;
        c.height = kThickness;
        c.axis = 2;
    });
    o.AddComponentWith<Rigidbody>([](Rigidbody& b) {
        b.friction = 0.45f;
        b.angularDamping = 0.3f;
        b.useCcd = true;
    });
    return o;
}

// A world of its own with a floor whose top face is at y = 0, for tables of cases.
struct FloorWorld {
    // Must stay the first member: `world` and `floor` are references initialised from it, and
    // members are initialised in the order they are declared.
    test::BareScene scene;
    PhysicsWorld& world = scene.physics;
    GameObject& floor;
    explicit FloorWorld(float width = 20) : floor(scene.scene.CreateObject("floor")) {
        // The box is 2 high, so a centre at y = -1 puts its top at 0. The jolted tray test relies
        // on that height of 2 when it scales the floor down.
        floor.transform().localPosition = {0, -1, 0};
        floor.AddComponentWith<BoxCollider>([&](BoxCollider& b) { b.size = {width, 2, width}; });
    }
    void Frames(int n) { scene.Frames(n); }
};

// GoogleTest constructs a new fixture for each test, so the scene starts bare and `hits` starts
// empty in every one of them.
class PhysicsTest : public ::testing::Test {
protected:
    void Frame() { s.Frame(); }
    void Frames(int n) { s.Frames(n); }

    // `size` is the full extent, not half of it: a box centred at y = 0.5 with height 1 stands on
    // y = 0. No `Rigidbody` is added, so the box stays put; tests that want a pusher add a
    // kinematic one themselves.
    GameObject& Box(const std::string& name, glm::vec3 center, glm::vec3 size, bool trigger = false,
                    GameObject* parent = nullptr) {
        GameObject& o = s.scene.CreateObject(name, parent);
        o.transform().localPosition = center;
        o.AddComponentWith<BoxCollider>([&](BoxCollider& c) {
            c.size = size;
            c.isTrigger = trigger;
        });
        Listen(o);
        return o;
    }
    // A floor whose top face is at y = 0.
    GameObject& Floor(float thickness = 2.0f) { return Box("floor", {0, -thickness * 0.5f, 0}, {40, thickness, 40}); }

    GameObject& Coin(const std::string& name, glm::vec3 position, GameObject* parent = nullptr) {
        GameObject& o = MakeCoin(s.scene, name, position, parent);
        Listen(o);
        return o;
    }
    void Listen(GameObject& o) {
        o.AddComponentWith<Hits>([&](Hits& h) { h.out = &hits; });
    }
    // World direction of the coin's local z, its cylinder axis. Callers take the absolute y of it,
    // since a coin may land on either face: near 1 means flat, near 0 means standing on its rim.
    static glm::vec3 CoinAxis(const GameObject& coin) { return coin.transform().Rotation() * glm::vec3(0, 0, 1); }

    // Declared ahead of `world`, which is a reference into it.
    test::BareScene s;
    PhysicsWorld& world = s.physics;
    std::vector<std::string> hits;
};

using Events = std::vector<std::string>;

// ---- Resting and sleeping ---------------------------------------------------------------

TEST_F(PhysicsTest, CoinComesToRestFlatOnTheFloorAndSleeps) {
    struct Case {
        const char* name;
        float gravity;
        float floorThickness;
        glm::vec3 start;
        glm::vec3 velocity;
        // Added to the -90 degrees about x that lays the coin flat, so {25, 0, 10} gives Euler
        // angles of {-65, 0, 10}.
        glm::vec3 tiltDegrees;
        // When true the floor is a mesh at y = 0 and `floorThickness` is ignored.
        bool meshFloor = false;
    };
    // The thin bed is the case where stepping over the floor is possible: at 45 units a second and
    // two ticks per 1/60 s frame the coin covers at least 0.375 a tick, more than the bed's 0.1
    // and the coin's 0.15 together. A test of end positions alone could find no overlap on either
    // side of the bed.
    const Case cases[] = {
        {"dropped flat", -9.81f, 2.0f, {0, 1.0f, 0}, {0, 0, 0}, {0, 0, 0}},
        {"dropped tilted under the game's gravity", -30.0f, 2.0f, {0, 2.0f, 0}, {0, 0, 0}, {25, 0, 10}},
        {"thrown hard at a thin bed", -30.0f, 0.1f, {0, 3.0f, 0}, {0, -45.0f, 0}, {0, 0, 0}},
        {"dropped tilted on a triangle mesh", -30.0f, 0.0f, {0, 2.0f, 0}, {0, 0, 0}, {-20, 0, 0}, true},
    };
    // Each case gets its own scene, because gravity and the floor differ and the counts checked at
    // the end assume a single coin. The fixture's scene is not used here.
    for (const Case& c : cases) {
        test::BareScene scene;
        PhysicsWorld& w = scene.physics;
        w.SetGravity({0, c.gravity, 0});
        GameObject& floor = scene.scene.CreateObject("floor");
        if (c.meshFloor) {
            floor.AddComponentWith<MeshCollider>([](MeshCollider& m) {
                // A 20 by 20 square in two triangles. Both are wound so that their normals point
                // up: for the first, (0, 0, 20) x (20, 0, 20) = (0, 400, 0).
                m.vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
                m.indices = {0, 1, 2, 0, 2, 3};
            });
        } else {
            floor.transform().localPosition = {0, -c.floorThickness * 0.5f, 0};
            floor.AddComponentWith<BoxCollider>([&](BoxCollider& b) { b.size = {20, c.floorThickness, 20}; });
        }
        GameObject& coin = scene.scene.CreateObject("coin");
        coin.transform().localPosition = c.start;
        coin.transform().SetLocalEulerAngles(glm::vec3(-90, 0, 0) + c.tiltDegrees);
        coin.AddComponentWith<CylinderCollider>([](CylinderCollider& b) {
            b.radius = kRadius;
            b.height = kThickness;
            b.axis = 2;
        });
        auto& body = coin.AddComponentWith<Rigidbody>([](Rigidbody& b) { b.useCcd = true; });
        body.SetVelocity(c.velocity);
        int frames = 0;
        // Sleep is not accepted in the first frames, so a body that reports sleeping before it has
        // really moved can't end the loop early. The cap of 600 frames is ten seconds; stopping
        // above the 360 checked below tells a coin that settles late from one that doesn't settle.
        for (; frames < 600 && !(frames > 10 && body.IsSleeping()); ++frames) scene.Frame();
        EXPECT_TRUE(body.IsSleeping()) << c.name;
        EXPECT_LT(frames, 360) << c.name << ": a still coin falls asleep within a few seconds";
        glm::vec3 p = coin.transform().Position();
        EXPECT_NEAR(p.y, kThickness * 0.5f, 0.01f) << c.name;
        EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 1.0f) << c.name;
        EXPECT_GT(std::fabs(CoinAxis(coin).y), 0.999f) << c.name << ": lies flat";
        // The floor counts in neither number: with one coin asleep, no body is awake and one is
        // dynamic.
        EXPECT_EQ(w.Stats().awakeBodies, 0u) << c.name;
        EXPECT_EQ(w.Stats().dynamicBodies, 1u) << c.name;
    }
}

TEST_F(PhysicsTest, CollidersUnderARigidbodyMoveAsOneBody) {
    Floor();
    GameObject& stack = s.scene.CreateObject("stack");
    stack.transform().localPosition = {0, 1, 0};
    auto& body = stack.AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject& part = s.scene.CreateObject("part", &stack);
        // A part is 0.5 high, so a centre 0.25 above the stack's origin puts its bottom level with
        // that origin. The stack therefore comes to rest with its own position at y = 0, though it
        // has no collider itself.
        part.transform().localPosition = {x, 0.25f, 0};
        part.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = {1, 0.5f, 1}; });
    }
    Frames(240);
    // The two colliders sit on children without a `Rigidbody`, and both join the parent's. Two
    // here would mean each part had become a body of its own.
    EXPECT_EQ(world.Stats().dynamicBodies, 1u);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_NEAR(stack.transform().Position().y, 0.0f, 0.01f) << "the parts' bottoms rest on the floor";
    EXPECT_NEAR(stack.Child(0)->transform().Position().x, -1.0f, 0.01f);
}

TEST_F(PhysicsTest, ResizedOrRescaledCollidersGetANewShape) {
    struct Case {
        const char* name;
        std::function<void(GameObject& floor)> grow;  // the floor's top rises from 0 to 1
    };
    // Both cases end with the same floor: 4 high around a centre still at y = -1, so it reaches
    // from -3 to 1. One changes the collider's own field, the other only the transform's scale,
    // and either has to be noticed.
    const Case cases[] = {
        {"size", [](GameObject& f) { f.GetComponent<BoxCollider>()->size.y = 4; }},
        {"scale", [](GameObject& f) { f.transform().localScale.y = 2; }},
    };
    for (const Case& c : cases) {
        FloorWorld fw;
        test::BareScene& scene = fw.scene;
        PhysicsWorld& w = fw.world;
        GameObject& floor = fw.floor;
        // Lets the floor enter the world with its old shape first. Without this step the body
        // would be built from the new values straight away and the test would not exercise a
        // change of shape.
        w.Step(1.0 / 60.0);
        c.grow(floor);
        GameObject& coin = scene.scene.CreateObject("coin");
        coin.transform().localPosition = {0, 3, 0};
        // Neither `axis` nor the rotation is set, so the coin lies flat only because a cylinder
        // stands along y by default; the expected height of half a thickness above the floor
        // depends on that.
        coin.AddComponentWith<CylinderCollider>([](CylinderCollider& b) {
            b.radius = kRadius;
            b.height = kThickness;
        });
        coin.AddComponent<Rigidbody>();
        for (int i = 0; i < 120; ++i) w.Step(1.0 / 60.0);
        EXPECT_NEAR(coin.transform().Position().y, 1.0f + kThickness * 0.5f, 0.01f) << c.name;
        EXPECT_NEAR(floor.GetComponent<BoxCollider>()->Bounds().max.y, 1.0f, 1e-5f) << c.name;
    }
}

TEST_F(PhysicsTest, WithoutItsRigidbodyAColliderStaysWhereItIs) {
    Floor();
    GameObject& prize = Coin("prize", {0, 3, 0});
    // One frame takes the prize in as a dynamic body, so that destroying its `Rigidbody` has to
    // convert a body already in the simulation. It falls so little in that time that its height
    // stays within the 0.01 allowed below.
    Frame();
    s.scene.Destroy(*prize.GetComponent<Rigidbody>());
    Frames(60);
    EXPECT_NEAR(prize.transform().Position().y, 3.0f, 0.01f) << "it no longer falls";
    EXPECT_EQ(world.Stats().dynamicBodies, 0u);
    // The floor and the prize: the collider stays in the world as a body that doesn't move, rather
    // than leaving with its `Rigidbody`, and rays still find it.
    EXPECT_EQ(world.Stats().bodies, 2u);
    EXPECT_EQ(world.Raycast({{0, 10, 0}, {0, -1, 0}})->object.Get(), &prize);
}

TEST_F(PhysicsTest, ABodyOfTriggersFallsThroughWhatItReports) {
    Floor();
    GameObject& sensor = s.scene.CreateObject("sensor");
    sensor.transform().localPosition = {0, 1, 0};
    // The body's one collider is a trigger, so nothing can hold it up. It still has to report
    // passing the floor and to remain in the world while it falls on below it.
    sensor.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.isTrigger = true; });
    auto& body = sensor.AddComponent<Rigidbody>();
    Listen(sensor);
    Frames(60);
    EXPECT_LT(sensor.transform().Position().y, -2.0f);
    EXPECT_TRUE(body.InWorld());
    EXPECT_EQ(hits, (Events{"floor<sensor", "sensor<floor"}));
}

TEST_F(PhysicsTest, ARaycastOnlyColliderIsFoundByRaysAndTouchedByNothing) {
    Floor();
    GameObject& zone = Box("zone", {0, 1, 0}, {6, 0.02f, 6}, /*trigger=*/true);
    // Set on a trigger here and on a solid box below, since a collider of either kind must neither
    // report nor block. Sensing and blocking are told apart by the events and by the slider's
    // position.
    zone.GetComponent<BoxCollider>()->raycastOnly = true;
    GameObject& wall = Box("wall", {0, 2, 3}, {6, 4, 0.5f});
    wall.GetComponent<BoxCollider>()->raycastOnly = true;
    GameObject& coin = Coin("coin", {0, 2, 0});
    // Starts 0.005 above the floor, so it touches down well before the coin dropped from y = 2.
    // That is why its pair of events comes first in the expected list.
    GameObject& slider = Coin("slider", {0, kThickness * 0.5f + 0.005f, 1});
    slider.GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
    Frames(90);
    EXPECT_NEAR(coin.transform().Position().y, kThickness * 0.5f, 0.01f) << "fell through the zone";
    // The wall reaches from z = 2.75 to 3.25, so a centre past 3.5 lies beyond its back face. A
    // solid wall would have stopped it near z = 2, one radius short of the front.
    EXPECT_GT(slider.transform().Position().z, 3.5f) << "slid through the wall";
    EXPECT_EQ(hits, (Events{"floor<slider", "slider<floor", "floor<coin", "coin<floor"}))
        << "neither the zone nor the wall touched anything";
    // The zone's top is at y = 1.01 and the fallen coin's at 0.15, so the zone is the nearer hit.
    // It is a trigger as well, which shows that rays include triggers unless told otherwise.
    auto hit = world.Raycast({{0, 5, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name, "zone");
}

TEST(ColliderBounds, FollowTheTransformScaleAndAxis) {
    test::BareScene s;
    GameObject& parent = s.scene.CreateObject("parent");
    parent.transform().localScale = {2, 2, 2};
    parent.transform().localPosition = {1, 0, 0};
    GameObject& boxObject = s.scene.CreateObject("box", &parent);
    boxObject.transform().SetLocalEulerAngles({0, 90, 0});
    auto& box = boxObject.AddComponentWith<BoxCollider>([](BoxCollider& b) {
        b.size = {1, 2, 3};
        b.center = {0, 1, 0};
    });
    GameObject& coinObject = s.scene.CreateObject("coin");
    coinObject.transform().SetLocalEulerAngles({-90, 0, 0});
    auto& coin = coinObject.AddComponentWith<CylinderCollider>([](CylinderCollider& c) {
        c.radius = kRadius;
        c.height = kThickness;
        c.axis = 2;
    });
    struct Case {
        const char* name;
        Bounds got, want;
    };
    // The box spans 1 by 2 by 3 about (0, 1, 0). The quarter turn about y swaps its x and z
    // extents, giving x within 1.5, y from 0 to 2 and z within 0.5. The parent doubles these and
    // adds 1 to x: x from -2 to 4, y from 0 to 4, z from -1 to 1. No frame is run, so the bounds
    // come from the transforms alone.
    const Case cases[] = {
        {"box turned a quarter under a doubled parent", box.Bounds(), {{-2, 0, -1}, {4, 4, 1}}},
        {"coin lying flat", coin.Bounds(), {{-kRadius, -kThickness / 2, -kRadius}, {kRadius, kThickness / 2, kRadius}}},
    };
    for (const Case& c : cases) {
        EXPECT_LT(glm::length(c.got.min - c.want.min), 1e-5f) << c.name;
        EXPECT_LT(glm::length(c.got.max - c.want.max), 1e-5f) << c.name;
    }
}

// ---- The kinematic pusher ---------------------------------------------------------------

TEST_F(PhysicsTest, KinematicPlateMovedByItsTransformPushesASleepingCoin) {
    world.SetGravity({0, -30, 0});
    Floor();
    GameObject& coin = Coin("coin", {0, kThickness * 0.5f + 0.01f, 0});
    GameObject& plate = Box("plate", {0, 0.5f, 2.0f}, {6, 1, 2});  // front face at z = 1
    auto& plateBody = plate.AddComponentWith<Rigidbody>([](Rigidbody& b) { b.isKinematic = true; });
    auto& coinBody = *coin.GetComponent<Rigidbody>();
    // Four seconds for the coin to fall asleep. The plate starts 0.25 away from its rim, so
    // nothing disturbs it meanwhile, and the push that follows has to wake it.
    Frames(240);
    ASSERT_TRUE(coinBody.IsSleeping());
    EXPECT_TRUE(plateBody.InWorld());

    // Two units per second toward -z for 1.5 s, set on the transform each frame as tweens do.
    for (int i = 1; i <= 90; ++i) {
        // Worked out from the frame number rather than added up, so rounding doesn't build up: at
        // i = 90 the centre is at -1 and the front face at -2, which is checked to 1e-4 below.
        plate.transform().localPosition.z = 2.0f - 2.0f * float(i) / 60.0f;
        Frame();
        glm::vec3 p = coin.transform().Position();
        float plateFront = plate.transform().Position().z - 1.0f;
        // Checked while the plate moves, not just at the end, since a coin that sinks in and is
        // squeezed out again would finish in the right place. 0.03 is the overlap allowed to the
        // solver.
        ASSERT_LT(p.z + kRadius, plateFront + 0.03f) << "frame " << i << ": the coin never sinks into the plate";
        ASSERT_NEAR(p.y, kThickness * 0.5f, 0.02f) << "frame " << i << ": stays on the floor";
    }
    float plateFront = plate.transform().Position().z - 1.0f;
    EXPECT_NEAR(plateFront, -2.0f, 1e-4f);
    EXPECT_LT(coin.transform().Position().z, -2.0f - kRadius + 0.05f) << "pushed along in front of the plate";
    EXPECT_GT(std::fabs(CoinAxis(coin).y), 0.99f);
    // The coin slides in contact for over a second and yet each pair appears once. Falling asleep
    // and being woken must not count as a new touch with the floor either.
    EXPECT_EQ(hits, (Events{"floor<coin", "coin<floor", "coin<plate", "plate<coin"}));
}

// ---- A jolted tray ----------------------------------------------------------------------

// A thin tray jolts as a shaken table does: big steps set on its transform, one a frame, then a
// jump back to where it started. Its coins are thrown up from it, never left inside or under it.
TEST(PhysicsGlide, AJoltedTrayThrowsItsCoinsUpAndSwallowsNone) {
    struct Case {
        const char* name;
        std::function<void(Transform&)> step;  // one frame of the jolt
    };
    // Both steps outrun the tray's own thickness. At two ticks a frame, 0.45 is 0.225 a tick
    // against 0.2. The tilt lifts the middle of the tray by 20 * sin(1.5 degrees), about 0.52 a
    // frame or 0.26 a tick, and the side far from the axis by more.
    const Case cases[] = {
        {"lifted 0.45 a frame",
         [](Transform& t) {
             t.Translate({0.0f, 0.45f, 0.0f});
         }},
        {"tilted 1.5 degrees a frame about an axis 20 away",
         [](Transform& t) {
             t.RotateAround({0, 0, -20}, {-1, 0, 0}, 1.5f);
         }},
    };
    constexpr float kTray = 0.2f;  // less than a tick of such a jolt lifts it by, with a coin on it
    for (const Case& c : cases) {
        FloorWorld fw(24);
        fw.world.SetGravity({0, -30, 0});
        Transform& tray = fw.floor.transform();
        tray.localPosition = {0, -kTray * 0.5f, 0};
        // The floor's box is 2 high, so a y scale of 0.1 makes it 0.2 thick. It is now scaled,
        // which `check` below has to undo when it measures in the tray's frame.
        tray.localScale = {1, kTray / 2, 1};
        std::vector<GameObject*> coins;
        for (int i = 0; i < 9; ++i)
            coins.push_back(
                &MakeCoin(fw.scene.scene, "c" + std::to_string(i),
                          {-4.0f + 4.0f * float(i % 3), kThickness * 0.5f + 0.005f, -4.0f + 4.0f * float(i / 3)}));
        // The coins settle on the tray first, so that the jolt hits coins in contact and not coins
        // still falling.
        fw.Frames(90);
        const glm::vec3 start = tray.localPosition;
        const glm::quat turn = tray.localRotation;
        // The deepest a coin's centre got below the tray's top, in the tray's frame.
        float sunk = -1;
        // Measuring in the tray's frame keeps the depth right while it is tilted.
        // `InverseTransformPoint` divides by the scale, so the result is multiplied by it again: a
        // coin lying on the tray is 0.175 above its centre, which is 1.75 in local units, then
        // 0.175 again, and 0.1 - 0.175 = -0.075.
        auto check = [&] {
            for (GameObject* coin : coins)
                sunk = std::max(sunk, kTray * 0.5f - tray.InverseTransformPoint(coin->transform().Position()).y *
                                                         tray.localScale.y);
        };
        for (int i = 0; i < 3; ++i) {
            c.step(tray);
            fw.Frames(1);
            check();
        }
        // The whole way back is made in a single frame, from 1.35 up in the lifted case. The coins
        // in the air have to land on the tray where it now is, and get four seconds for it.
        tray.localPosition = start;
        tray.localRotation = turn;
        fw.Frames(240);
        check();
        EXPECT_LT(sunk, 0.0f) << c.name << ": no coin's centre went below the tray's top";
        for (GameObject* coin : coins) {
            const glm::vec3 p = coin->transform().Position();
            // The tray is 24 wide, so 12 is its edge. A coin that slid off or dropped through
            // would be caught by the sideways limits or by the depth measured above.
            EXPECT_TRUE(std::fabs(p.x) < 12 && std::fabs(p.z) < 12 && p.y < 1)
                << c.name << ": " << coin->name << " back on the tray";
        }
    }
}

// ---- Resting on their own ---------------------------------------------------------------

TEST_F(PhysicsTest, ARowOfRestingCoinsPushedByThePlateMovesAsOneWithoutSinkingIntoIt) {
    world.SetGravity({0, -30, 0});
    Floor();
    std::vector<GameObject*> row;  // touching, along -z from just in front of the plate
    // Centres are two radii apart, so neighbours touch: the first is at z = -0.8, the last at
    // -8.3. The near rim of the row is 0.05 from the plate's front.
    for (int i = 0; i < 6; ++i)
        row.push_back(&Coin("c" + std::to_string(i), {0, kThickness * 0.5f + 0.005f, -0.05f - kRadius * (1 + 2 * i)}));
    GameObject& plate = Box("plate", {0, 0.5f, 1.0f}, {6, 1, 2});  // front face at z = 0
    plate.AddComponentWith<Rigidbody>([](Rigidbody& b) { b.isKinematic = true; });
    Frames(120);
    // The test is about coins that have stopped being simulated as movers, so it goes no further
    // unless the whole row is in that state and nothing is awake.
    ASSERT_EQ(world.Stats().restingBodies, row.size());
    ASSERT_EQ(world.Stats().awakeBodies, 0u);

    // The game's plate speed, ten units per second, for half a second.
    for (int i = 1; i <= 30; ++i) {
        plate.transform().localPosition.z = 1.0f - 10.0f * float(i) / 60.0f;
        Frame();
        float plateFront = plate.transform().Position().z - 1.0f;
        for (GameObject* c : row) {
            glm::vec3 p = c->transform().Position();
            ASSERT_LT(p.z + kRadius, plateFront + 0.03f) << c->name << " frame " << i << ": never inside the plate";
            // The limit is 0.18, between the 0.075 of a coin lying flat and the 0.225 of one lying
            // on its neighbour. It leaves room for a slight tilt under the push but not for a coin
            // that has climbed.
            ASSERT_LT(p.y, kThickness * 1.2f) << c->name << " frame " << i << ": never climbs onto another";
        }
    }
    const float plateFront = plate.transform().Position().z - 1.0f;
    // The last coin starts at -8.3 and the plate advances 5, of which 0.05 closes the gap, so
    // about 4.95 of travel is expected. Asking for 4 allows for some overlap along the row while
    // still showing that the push got through all six coins.
    EXPECT_LT(row.back()->transform().Position().z, -0.05f - 11.0f * kRadius - 4.0f)
        << "the far end of the row moved with the near end";
    for (GameObject* c : row) {
        EXPECT_LT(c->transform().Position().z + kRadius, plateFront + 0.03f) << c->name;
        EXPECT_NEAR(c->transform().Position().y, kThickness * 0.5f, 0.02f) << c->name << ": back on the floor";
    }
}

TEST_F(PhysicsTest, APlateComingBackToWhereItLeftARestingRowLeavesItAtRest) {
    world.SetGravity({0, -30, 0});
    Floor();
    // A row resting where the plate's stroke ends: its back a hair ahead of z = -1.
    for (int i = 0; i < 4; ++i)
        Coin("c" + std::to_string(i), {0, kThickness * 0.5f + 0.005f, -1.001f - kRadius * (1 + 2 * i)});
    GameObject& plate = Box("plate", {0, 0.5f, 1.0f}, {6, 1, 2});  // front face at z = 0
    plate.AddComponentWith<Rigidbody>([](Rigidbody& b) { b.isKinematic = true; });
    Frames(120);
    ASSERT_EQ(world.Stats().restingBodies, 4u);
    // Drops the events of the coins settling on the floor, so that an empty list at the end means
    // the strokes themselves caused no touch.
    hits.clear();
    // Strokes of one unit at ten units a second, as the game's plate goes.
    for (int stroke = 0; stroke < 3; ++stroke) {
        for (float sign : {-1.0f, 1.0f}) {
            for (int i = 0; i < 6; ++i) {
                // Six steps of 1/6 bring the front face from 0 to -1 and leave a gap of 0.001 to
                // the row's near rim. The plate gets very close at speed but doesn't touch, and
                // being close must not be enough to set the coins moving. Rounding in these sums
                // is far smaller than the gap.
                plate.transform().localPosition.z += sign * 10.0f / 60.0f;
                Frame();
                ASSERT_EQ(world.Stats().restingBodies, 4u) << "stroke " << stroke << " frame " << i;
            }
        }
    }
    EXPECT_EQ(hits, (Events{})) << "nothing started touching";
}

TEST(PhysicsResting, RestingCoinsMoveWhenStruckMovedOrLeftUnsupported) {
    struct Case {
        const char* name;
        std::function<void(Scene&, GameObject& bottom, GameObject& striker)> act;
        // Tells whether the coin that depends on the change reacted: the bottom one when it is
        // struck, otherwise the top one that lost its support.
        std::function<bool(const GameObject& bottom, const GameObject& top)> moved;
    };
    // The limit is 0.085. A coin on the floor has its centre at 0.075, one still lying on another
    // at 0.225, so this also serves to prove beforehand that the top coin really is on top.
    auto onFloor = [](const GameObject& c) { return c.transform().Position().y < kThickness * 0.5f + 0.01f; };
    auto shifted = [](const GameObject& c, float x) { return std::fabs(c.transform().Position().x - x) > 0.3f; };
    const Case cases[] = {
        {"a coin sliding into the stack",
         [](Scene&, GameObject&, GameObject& striker) {
             striker.GetComponent<Rigidbody>()->SetVelocity({12, 0, 0});
         },
         [&](const GameObject& bottom, const GameObject&) { return shifted(bottom, 0); }},
        {"its support destroyed", [](Scene& scene, GameObject& bottom, GameObject&) { scene.Destroy(bottom); },
         [&](const GameObject&, const GameObject& top) { return onFloor(top); }},
        {"its support moved away by hand",
         [](Scene&, GameObject& bottom, GameObject&) { bottom.transform().localPosition.x = 5.0f; },
         [&](const GameObject&, const GameObject& top) { return onFloor(top); }},
        {"its support given a velocity",
         [](Scene&, GameObject& bottom, GameObject&) {
             bottom.GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
         },
         [&](const GameObject&, const GameObject& top) { return onFloor(top); }},
        {"its support pushed by a force",
         [](Scene&, GameObject& bottom, GameObject&) {
             bottom.GetComponent<Rigidbody>()->AddForce({0, 0, 400}, ForceMode::Impulse);
         },
         [&](const GameObject&, const GameObject& top) { return onFloor(top); }},
    };
    for (const Case& c : cases) {
        FloorWorld fw(40);
        PhysicsWorld& w = fw.world;
        w.SetGravity({0, -30, 0});
        auto coin = [&](const char* name, glm::vec3 p) -> GameObject& { return MakeCoin(fw.scene.scene, name, p); };
        GameObject& bottom = coin("bottom", {0, kThickness * 0.5f + 0.005f, 0});
        // Half over the edge of the one below: it tips off once that one is gone.
        GameObject& top = coin("top", {0.55f, kThickness * 1.5f + 0.01f, 0});
        GameObject& striker = coin("striker", {-2.0f, kThickness * 0.5f + 0.005f, 0});
        fw.Frames(120);
        // Each case must start from coins at rest, the top one still up: a coin that was moving
        // anyway would pass the checks below without having been set free by `act`.
        ASSERT_EQ(w.Stats().restingBodies, 3u) << c.name;
        ASSERT_FALSE(onFloor(top)) << c.name;
        c.act(fw.scene.scene, bottom, striker);
        fw.Frames(90);
        EXPECT_TRUE(c.moved(bottom, top)) << c.name;
    }
}

// A coin driven steadily into a resting one moves too slowly to thaw what it reaches and is held
// out of it by the solver; only the push it makes tells that the resting one would have moved.
TEST(PhysicsResting, ARestingCoinPushedSteadilyFromTheSideMovesAlong) {
    FloorWorld fw(40);
    fw.world.SetGravity({0, -30, 0});
    GameObject& still = MakeCoin(fw.scene.scene, "still", {0, kThickness * 0.5f + 0.005f, 0});
    // Two radii to the left, so the rims meet from the start and no speed is gathered before
    // contact. The coin is then driven by a steady force instead of striking.
    GameObject& pusher = MakeCoin(fw.scene.scene, "pusher", {-2 * kRadius, kThickness * 0.5f + 0.005f, 0});
    fw.Frames(120);
    ASSERT_EQ(fw.world.Stats().restingBodies, 2u);
    auto& body = *pusher.GetComponent<Rigidbody>();
    for (int i = 0; i < 30; ++i) {
        // A force lasts for one step, so it is given again before each frame. Multiplying by the
        // mass makes it an acceleration of 100 whatever the default mass is.
        body.AddForce({body.mass * 100.0f, 0, 0});
        fw.Frames(1);
    }
    EXPECT_GT(still.transform().Position().x, 0.3f) << "it was pushed along, not held like a wall";
    EXPECT_LT(pusher.transform().Position().x, still.transform().Position().x) << "the pusher did not climb over it";
}

// ---- Collision starts -------------------------------------------------------------------

TEST_F(PhysicsTest, CollisionStartsReachBothSidesOncePerTouch) {
    Floor();
    Box("trigger", {0, 2, 0}, {4, 1, 4}, /*trigger=*/true);
    GameObject& coin = Coin("coin", {0, 4, 0});
    auto& body = *coin.GetComponent<Rigidbody>();
    Frames(240);
    EXPECT_EQ(hits, (Events{"trigger<coin", "coin<trigger", "floor<coin", "coin<floor"}))
        << "falls through the trigger, lands on the floor, and rests there without more reports";
    EXPECT_NEAR(coin.transform().Position().y, kThickness * 0.5f, 0.01f) << "a trigger never holds anything up";

    // The coin is lifted off the floor by its transform, which ends the old touches. Both pairs
    // must then be reported afresh, though the same objects were reported before, and the old list
    // has to be emptied to see that.
    hits.clear();
    coin.transform().localPosition = {0, 4, 0};
    body.SetVelocity({0, 0, 0});
    Frames(240);
    EXPECT_EQ(hits, (Events{"trigger<coin", "coin<trigger", "floor<coin", "coin<floor"})) << "again after separating";
}

TEST_F(PhysicsTest, HandlersMayDestroyAndCreateObjectsDuringDelivery) {
    Floor();
    GameObject& templates = s.scene.CreateObject("templates");
    // Hiding the parent keeps the template out of the simulation, so it gives no events and isn't
    // among the dynamic bodies counted at the end.
    templates.SetActive(false);
    GameObject& coinTemplate = Coin("copy", {0, 0, 0}, &templates);
    // This trigger and the next fill the same space, so the coin enters both in the same tick.
    // When the first handler runs, the coin's own report and the second trigger's are still to
    // come, and both have to be dropped once the coin is destroyed.
    GameObject& first = Box("first", {0, 2, 0}, {4, 1, 4}, true);
    Box("second", {0, 2, 0}, {4, 1, 4}, true);
    GameObject* made = nullptr;
    first.GetComponent<Hits>()->onHit = [&](Hits& self, GameObject& other) {
        self.scene().Destroy(other);
        // At x = 5 the copy is clear of both triggers, which end at x = 2, so the floor is all it
        // can touch. Inside them it would call this handler again and make further copies.
        made = &self.scene().Instantiate(coinTemplate, {5, 1, 0}, glm::quat(1, 0, 0, 0));
    };
    Coin("coin", {0, 4, 0});
    Frames(120);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(hits, (Events{"first<coin", "floor<copy", "copy<floor"}))
        << "the destroyed coin hears nothing and the second trigger never sees it";
    EXPECT_TRUE(made->GetComponent<Rigidbody>()->InWorld());
    EXPECT_EQ(world.Stats().dynamicBodies, 1u);
}

// ---- Objects leaving the simulation -----------------------------------------------------

TEST_F(PhysicsTest, DestroyedDisabledAndHiddenObjectsLeaveAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Scene&, GameObject& holder, GameObject& shelf)> leave;
        std::function<void(GameObject& holder, GameObject& shelf)> comeBack;  // null: gone for good
    };
    const Case cases[] = {
        {"destroyed", [](Scene& scene, GameObject&, GameObject& shelf) { scene.Destroy(shelf); }, nullptr},
        {"collider disabled",
         [](Scene&, GameObject&, GameObject& shelf) { shelf.GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject&, GameObject& shelf) { shelf.GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"parent hidden", [](Scene&, GameObject& holder, GameObject&) { holder.SetActive(false); },
         [](GameObject& holder, GameObject&) { holder.SetActive(true); }},
    };
    // At x = -1.5 the ray meets the shelf, which spans x from -2 to 2, but passes the coin, which
    // covers 0.25 to 1.75. Its hit therefore depends on the shelf and the floor alone.
    const Ray down{{-1.5f, 10, 0}, {0, -1, 0}};
    for (const Case& c : cases) {
        test::BareScene scene;
        auto w = std::make_unique<PhysicsWorld>(scene.scene);
        scene.scene.SetPhysics(w.get());
        Events events;
        auto listen = [&](GameObject& o) { o.AddComponentWith<Hits>([&](Hits& h) { h.out = &events; }); };
        GameObject& floor = scene.scene.CreateObject("floor");
        floor.transform().localPosition = {0, -1, 0};
        // The floor gets no listener, so a landing on it gives the single entry "coin<floor".
        floor.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = {20, 2, 20}; });
        GameObject& holder = scene.scene.CreateObject("holder");
        GameObject& shelf = scene.scene.CreateObject("shelf", &holder);
        shelf.transform().localPosition = {0, 1, 0};
        shelf.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = {4, 0.5f, 4}; });
        listen(shelf);
        GameObject& coin = scene.scene.CreateObject("coin");
        coin.transform().localPosition = {1, 3, 0};
        coin.AddComponentWith<CylinderCollider>([](CylinderCollider& b) {
            b.radius = kRadius;
            b.height = kThickness;
        });
        coin.AddComponent<Rigidbody>();
        listen(coin);
        auto step = [&](int n) {
            for (int i = 0; i < n; ++i) {
                w->Step(1.0 / 60.0);
                scene.Frame();
            }
        };
        // One step brings the objects into the world. The coin starts well above the shelf and
        // can't reach it in that time, so no touch is recorded before the shelf leaves.
        step(1);
        ASSERT_EQ(w->Raycast(down)->object.Get(), &shelf) << c.name;

        c.leave(scene.scene, holder, shelf);
        // Asked with no step in between: leaving has to take effect for rays at once, not at the
        // next step. The same holds for coming back, further down.
        auto hit = w->Raycast(down);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->object.Get(), &floor) << c.name << ": rays skip it at once";
        step(180);
        EXPECT_EQ(events, (Events{"coin<floor"})) << c.name << ": the coin falls through where it was";
        EXPECT_NEAR(coin.transform().Position().y, kThickness * 0.5f, 0.01f) << c.name;
        // The floor and the coin. The shelf's body is out of the world in each case, not just
        // ignored by rays and contacts.
        EXPECT_EQ(w->Stats().bodies, 2u) << c.name;
        if (c.comeBack) {
            c.comeBack(holder, shelf);
            EXPECT_EQ(w->Raycast(down)->object.Get(), &shelf) << c.name << ": takes part again when back";
            step(1);
            EXPECT_EQ(w->Stats().bodies, 3u) << c.name;
        }
    }
}

TEST_F(PhysicsTest, CopiesOfAHiddenTemplateEachGetTheirOwnBody) {
    Floor();
    GameObject& templates = s.scene.CreateObject("templates");
    templates.SetActive(false);
    GameObject& coinTemplate = Coin("template", {0, 5, 0}, &templates);
    // The copies start at heights of 1 and 2, so they land at different times and the two pairs of
    // events follow one another. Both keep the template's name, which is why the pairs read the
    // same.
    GameObject& a = s.scene.Instantiate(coinTemplate, {-2, 1, 0}, QuatFromEuler({-90, 0, 0}));
    GameObject& b = s.scene.Instantiate(coinTemplate, {2, 2, 0}, QuatFromEuler({-90, 0, 0}));
    Frames(240);
    EXPECT_EQ(world.Stats().dynamicBodies, 2u);
    EXPECT_FALSE(coinTemplate.GetComponent<Rigidbody>()->InWorld());
    EXPECT_EQ(coinTemplate.transform().Position(), glm::vec3(0, 5, 0)) << "the template is never simulated";
    for (GameObject* copy : {&a, &b}) {
        EXPECT_TRUE(copy->GetComponent<Rigidbody>()->IsSleeping());
        EXPECT_NEAR(copy->transform().Position().y, kThickness * 0.5f, 0.01f);
    }
    EXPECT_NEAR(a.transform().Position().x, -2.0f, 0.05f);
    EXPECT_NEAR(b.transform().Position().x, 2.0f, 0.05f);
    EXPECT_EQ(hits, (Events{"floor<template", "template<floor", "floor<template", "template<floor"}));
}

// ---- Rays -------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastFindsTheNearestHit) {
    GameObject& floor = Floor();
    GameObject& block = Box("block", {0, 1, 5}, {2, 2, 2});
    GameObject& gate = Box("gate", {0, 1, 2}, {2, 2, 0.5f}, /*trigger=*/true);
    GameObject& disc = s.scene.CreateObject("disc");
    disc.transform().localPosition = {3, kThickness * 0.5f, 0};
    disc.AddComponentWith<CylinderCollider>([](CylinderCollider& c) {
        c.radius = kRadius;
        c.height = kThickness;
    });
    // The bodies are in the world after this frame. Nothing here falls, so the rows below can use
    // the positions just set.
    Frame();
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        bool triggers;
        GameObject* object;  // null: a miss
        glm::vec3 point;
        glm::vec3 normal;
        float distance;
    };
    const float inf = Collider::kNoLimit;
    // Distances are in world units from the origin to the nearest face. The gate's front is at 2 -
    // 0.25 = 1.75, which is 6.75 from z = -5; without triggers the block's front at 4 is 9 away. A
    // direction of length 3 gives 9 as well, not 3. The limit of 5 falls short of the block, and a
    // direction of zero is a miss rather than an error.
    const Case cases[] = {
        {"down onto the floor", {{-5, 10, 0}, {0, -1, 0}}, inf, true, &floor, {-5, 0, 0}, {0, 1, 0}, 10},
        {"the trigger in front", {{0, 1, -5}, {0, 0, 1}}, inf, true, &gate, {0, 1, 1.75f}, {0, 0, -1}, 6.75f},
        {"triggers left out", {{0, 1, -5}, {0, 0, 1}}, inf, false, &block, {0, 1, 4}, {0, 0, -1}, 9},
        {"long direction, world units", {{0, 1, -5}, {0, 0, 3}}, inf, false, &block, {0, 1, 4}, {0, 0, -1}, 9},
        {"from behind", {{0, 1, 10}, {0, 0, -1}}, inf, true, &block, {0, 1, 6}, {0, 0, 1}, 4},
        {"a coin's rim", {{10, 0.075f, 0}, {-1, 0, 0}}, inf, true, &disc, {3.75f, 0.075f, 0}, {1, 0, 0}, 6.25f},
        {"a coin's face", {{3, 5, 0}, {0, -1, 0}}, inf, true, &disc, {3, 0.15f, 0}, {0, 1, 0}, 4.85f},
        {"too short", {{0, 1, -5}, {0, 0, 1}}, 5.0f, false, nullptr, {}, {}, 0},
        {"up into nothing", {{0, 5, 0}, {0, 1, 0}}, inf, true, nullptr, {}, {}, 0},
        {"no direction", {{0, 5, 0}, {0, 0, 0}}, inf, true, nullptr, {}, {}, 0},
    };
    for (const Case& c : cases) {
        auto hit = world.Raycast(c.ray, c.maxDistance, c.triggers);
        if (!c.object) {
            EXPECT_FALSE(hit) << c.name;
            // A miss leaves the result empty, so the checks below, which read it, must be skipped.
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->object.Get(), c.object) << c.name;
        EXPECT_EQ(&hit->collider->gameObject(), c.object) << c.name;
        EXPECT_NEAR(glm::length(hit->point - c.point), 0.0f, 2e-3f) << c.name;
        EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0f, 1e-3f) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f) << c.name;
    }
}

// ---- Forces -----------------------------------------------------------------------------

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // speed after one 1/60 s step (two ticks) of a 2 kg body pushed by 4
    };
    // Force and impulse are divided by the mass, the other two modes are not; force and
    // acceleration act over the step's 1/60 s, the other two at once. With a push of 4 on 2 kg
    // this gives about 0.033, 0.067, 2 and 4, all different, so no mode can pass for another.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f / 60.0f},
        {ForceMode::Acceleration, 4.0f / 60.0f},
        {ForceMode::Impulse, 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    world.SetGravity({0, 0, 0});
    for (const Case& c : cases) {
        GameObject& o = s.scene.CreateObject("body");
        o.transform().localPosition = {float(int(c.mode)) * 5.0f, 0, 0};
        o.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = glm::vec3(1); });
        auto& body = o.AddComponentWith<Rigidbody>([](Rigidbody& b) { b.mass = 2.0f; });
        // Brings the body into the world before it is pushed, so the frame after the push is one
        // full step for it.
        Frame();
        body.AddForce({0, 0, 4}, c.mode);
        Frame();
        EXPECT_NEAR(body.Velocity().z, c.expected, 1e-4f) << int(c.mode);
        Frame();
        EXPECT_NEAR(body.Velocity().z, c.expected, 1e-4f) << int(c.mode) << ": a push lasts one step only";
        s.scene.Destroy(o);
    }
}

// ---- Determinism ------------------------------------------------------------------------

std::vector<float> RunPile() {
    test::BareScene s;
    PhysicsWorld& world = s.physics;
    world.SetGravity({0, -30, 0});
    auto box = [&](glm::vec3 center, glm::vec3 size) -> GameObject& {
        GameObject& o = s.scene.CreateObject("box");
        o.transform().localPosition = center;
        o.AddComponentWith<BoxCollider>([&](BoxCollider& c) { c.size = size; });
        return o;
    };
    // A floor between two walls whose inner faces are at x = -5 and 5. The plate below fits that
    // width and pushes along z.
    box({0, -1, 0}, {10, 2, 20});
    box({-5.25f, 1, 0}, {0.5f, 2, 20});
    box({5.25f, 1, 0}, {0.5f, 2, 20});
    GameObject& plate = box({0, 0.5f, 6}, {10, 1, 4});
    plate.AddComponentWith<Rigidbody>([](Rigidbody& b) { b.isKinematic = true; });
    std::vector<GameObject*> coins;
    for (int i = 0; i < 40; ++i) {
        GameObject& c = s.scene.CreateObject("coin");
        // Five columns 1.6 apart and eight layers 0.4 apart. The lowest layer starts at y = 0.5,
        // which the check that the pile fell depends on. Offsets and tilts come from the index,
        // not from random numbers, so both runs start from the same values.
        c.transform().localPosition = {float(i % 5) * 1.6f - 3.2f, 0.5f + float(i / 5) * 0.4f, float(i % 3) * 0.3f};
        c.transform().SetLocalEulerAngles({-90.0f + float(i % 7), 0, float(i % 4)});
        c.AddComponentWith<CylinderCollider>([](CylinderCollider& cc) {
            cc.radius = kRadius;
            cc.height = kThickness;
            cc.axis = 2;
        });
        c.AddComponentWith<Rigidbody>([](Rigidbody& b) { b.useCcd = true; });
        coins.push_back(&c);
    }
    for (int f = 0; f < 150; ++f) {
        plate.transform().localPosition.z = 6.0f - 2.0f * std::sin(float(f) * 0.05f);
        s.Frame();
    }
    std::vector<float> out;
    for (GameObject* c : coins) {
        glm::vec3 p = c->transform().Position();
        glm::quat q = c->transform().Rotation();
        // Seven floats per coin: position, then rotation. The test steps through the result by
        // seven and reads the height at offset 1, so the two must change together.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminism, FreshIdenticalWorldsGiveBitIdenticalPoses) {
    std::vector<float> a = RunPile();
    std::vector<float> b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    // Compares bits, not values within a tolerance: a difference in the last digit of one float,
    // or in the sign of a zero, fails.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    bool moved = false;
    // No coin starts below 0.5, so a height under 0.4 proves that at least one came down. Two runs
    // in which nothing moved would be identical too and would show nothing.
    for (size_t i = 0; i < a.size(); i += 7) moved = moved || a[i + 1] < 0.4f;
    EXPECT_TRUE(moved) << "the pile fell, so the comparison means something";
}

// ---- Bad values and queries -------------------------------------------------------------

TEST_F(PhysicsTest, NonFiniteBodiesLeaveWithoutHarmingOthers) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> spoil;
    };
    const Case cases[] = {
        {"velocity",
         [](GameObject& o) {
             o.GetComponent<Rigidbody>()->SetVelocity({kNaN, 0, 0});
         }},
        {"spin",
         [](GameObject& o) {
             o.GetComponent<Rigidbody>()->SetAngularVelocity({0, kNaN, 0});
         }},
        {"position", [](GameObject& o) { o.transform().localPosition.y = kNaN; }},
    };
    for (const Case& c : cases) {
        FloorWorld fw;
        test::BareScene& scene = fw.scene;
        PhysicsWorld& w = fw.world;
        std::vector<GameObject*> coins;
        for (int i = 0; i < 2; ++i) {
            GameObject& coin = scene.scene.CreateObject("coin");
            // The second coin lies on the first, at 0.24 over 0.08. Spoiling the upper one is the
            // harder case, because the two are in contact and a NaN could pass through the solver
            // into the lower one.
            coin.transform().localPosition = {0, 0.08f + 0.16f * float(i), 0};
            coin.AddComponentWith<CylinderCollider>([](CylinderCollider& b) {
                b.radius = kRadius;
                b.height = kThickness;
            });
            coin.AddComponent<Rigidbody>();
            coins.push_back(&coin);
        }
        fw.Frames(30);
        c.spoil(*coins[1]);
        fw.Frames(60);
        Rigidbody* bad = coins[1]->GetComponent<Rigidbody>();
        Rigidbody* good = coins[0]->GetComponent<Rigidbody>();
        // The whole list is compared, so the good coin must not be in it and the bad one must be
        // there once, although 60 frames were run after it was spoiled.
        EXPECT_EQ(w.NonFiniteBodies(), std::vector<Rigidbody*>{bad}) << c.name;
        EXPECT_FALSE(bad->IsFinite()) << c.name;
        EXPECT_FALSE(bad->InWorld()) << c.name;
        EXPECT_TRUE(good->IsFinite()) << c.name;
        EXPECT_TRUE(good->InWorld()) << c.name;
        EXPECT_NEAR(coins[0]->transform().Position().y, kThickness * 0.5f, 0.01f) << c.name;
        // The spoiled body counts as outside even a box this large. Comparisons with NaN are
        // false, so a position that is NaN is neither below the minimum nor above the maximum and
        // needs to be caught in another way.
        EXPECT_EQ(w.BodiesOutside(Bounds{{-50, -50, -50}, {50, 50, 50}}), std::vector<Rigidbody*>{bad}) << c.name;
        EXPECT_EQ(w.Raycast({{0, 5, 0}, {0, -1, 0}})->object.Get(), coins[0]) << c.name;
    }
}

TEST_F(PhysicsTest, BodiesOutsideListsDynamicBodiesBeyondTheBoxInCreationOrder) {
    world.SetGravity({0, 0, 0});
    std::vector<Rigidbody*> bodies;
    // Deliberately not sorted by x: the expected result, 9 and then -9, follows the order of
    // creation. Sorting by position would give it reversed.
    for (float x : {9.0f, 0.0f, -9.0f, 3.0f}) {
        GameObject& o = Coin("coin", {x, 0, 0});
        bodies.push_back(o.GetComponent<Rigidbody>());
    }
    // Beyond both boxes tested, but it has no `Rigidbody`, so it must not be listed.
    Box("wall far away", {20, 0, 0}, {1, 1, 1});
    Frame();
    EXPECT_EQ(world.BodiesOutside(Bounds{{-5, -5, -5}, {5, 5, 5}}), (std::vector<Rigidbody*>{bodies[0], bodies[2]}));
    EXPECT_TRUE(world.BodiesOutside(Bounds{{-10, -5, -5}, {10, 5, 5}}).empty());
}

// The broadphase holds a fixed number of bodies: past it, bodies stay out with a warning instead
// of overrunning it, and the rest simulate on.
TEST(PhysicsCapacity, BodiesPastTheLimitAreLeftOutWithAWarning) {
    test::BareScene s;
    PhysicsSettings settings;
    // The floor takes one place and the first three coins the others, which leaves the last two of
    // the five coins out.
    settings.maxBodies = 4;
    auto world = std::make_unique<PhysicsWorld>(s.scene, settings);
    s.scene.SetPhysics(world.get());
    GameObject& floor = s.scene.CreateObject("floor");
    floor.transform().localPosition = {0, -1, 0};
    floor.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = {20, 2, 20}; });
    std::vector<Rigidbody*> coins;
    // Coins stand at x = -4, -2, 0, 2 and 4. The gap of 2 exceeds a diameter of 1.5, so they land
    // without touching and each of the admitted ones rests at its own place.
    for (int i = 0; i < 5; ++i)
        coins.push_back(
            MakeCoin(s.scene, "coin" + std::to_string(i), {2.0f * float(i) - 4, 1, 0}).GetComponent<Rigidbody>());
    for (int i = 0; i < 120; ++i) world->Step(1.0 / 60);
    EXPECT_EQ(world->Stats().bodies, 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(coins[size_t(i)]->InWorld()) << i;
        EXPECT_NEAR(coins[size_t(i)]->gameObject().transform().Position().y, kThickness * 0.5f, 0.01f) << i;
    }
    for (int i = 3; i < 5; ++i) EXPECT_FALSE(coins[size_t(i)]->InWorld()) << i;
    int warnings = 0;
    for (const LogEntry& e : s.log.Entries())
        if (e.text.find("left out of the simulation: it already holds 4 bodies") != std::string::npos) ++warnings;
    // One for each coin left out. The world was stepped 120 times, so a warning repeated at each
    // attempt would give far more.
    EXPECT_EQ(warnings, 2);
    // The scene is emptied while the world still exists, and its pointer is cleared after the
    // world is destroyed, so it isn't left pointing at a dead object.
    s.scene.Clear(false);
    world.reset();
    s.scene.SetPhysics(nullptr);
}

// ---- Lifetimes --------------------------------------------------------------------------

TEST(PhysicsLifetime, WorldOrSceneMayGoFirst) {
    for (bool worldFirst : {true, false}) {
        test::BareScene s;
        auto world = std::make_unique<PhysicsWorld>(s.scene);
        s.scene.SetPhysics(world.get());
        GameObject& floor = s.scene.CreateObject("floor");
        floor.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = {10, 1, 10}; });
        GameObject& coin = s.scene.CreateObject("coin");
        coin.transform().localPosition = {0, 2, 0};
        coin.AddComponent<CylinderCollider>();
        coin.AddComponent<Rigidbody>();
        // Takes the bodies in, so that whichever side goes first leaves the other with something
        // to let go of.
        world->Step(0.1);
        if (worldFirst) {
            world.reset();
            s.scene.SetPhysics(nullptr);
            EXPECT_FALSE(coin.GetComponent<Rigidbody>()->InWorld());
            // Hiding and showing the coin would normally take its body out of the world and back
            // in. With the world gone, and `InWorld` false, both must do nothing to it, as must
            // the frame and the clearing that follow.
            coin.SetActive(false);
            coin.SetActive(true);
            s.Frame();
            s.scene.Clear(false);
        } else {
            s.scene.Clear(false);
            // Clearing the scene takes the bodies out at once, before another step. The step after
            // it checks that an emptied world can still run.
            EXPECT_EQ(world->Stats().bodies, 0u);
            world->Step(0.1);
            world.reset();
        }
    }
}

}  // namespace
}  // namespace bt
