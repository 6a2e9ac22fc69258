// The sample table. Dimensions follow the game's table: bed top at y 0 from z -15 to 40, walls at
// x +-8, a 30 deep plate whose front stops at z 6.
#include "support/SampleTable.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace bt::test {
namespace {

// Builds a fixed camera, light and cabinet, then scatters coins into heaps by drawing random
// places and rejecting the unsuitable ones. Each accepted coin joins a list that later candidates
// are stacked against, so the order of placing shapes the piles. Handles and two probe points go
// back to the caller, and the scatter keeps clear of both points. The random numbers come from the
// seed in the options, so equal options repeat the same table.
constexpr float kCoinRadius = 0.75f;
constexpr float kCoinThickness = 0.15f;

// The position is the piece's centre in its parent's space, and size gives full extents, not
// halves.
GameObject& Piece(Scene& scene, const std::string& name, GameObject* parent, glm::vec3 position, glm::vec3 size,
                  const std::string& material, MeshShape shape = MeshShape::Box) {
    GameObject& o = scene.CreateObject(name, parent);
    o.transform().localPosition = position;
    auto& r = o.AddComponent<MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.material = material;
    return o;
}

// The cylinder's axis runs along its local z, which is why thickness is the third extent and a
// turn of -90 about x lays the coin flat.
GameObject& Coin(Scene& scene, GameObject& parent, const std::string& material, glm::vec3 position, glm::vec3 euler,
                 float radius = kCoinRadius, float thickness = kCoinThickness) {
    GameObject& o =
        Piece(scene, "Coin", &parent, position, {radius * 2, radius * 2, thickness}, material, MeshShape::Cylinder);
    o.transform().SetLocalEulerAngles(euler);
    return o;
}

// The emitter is a child of the coin, so it moves with it.
void Sparkle(Scene& scene, GameObject& coin, glm::vec4 color) {
    GameObject& p = scene.CreateObject("BonusParticle", &coin);
    auto& ps = p.AddComponent<ParticleSystem>();
    ps.color = color;
    ps.rate = 14;
    ps.size = 0.35f;
    ps.speed = 1.2f;
}

}  // namespace

SampleTable BuildSampleTable(Scene& scene, const SampleTableOptions& options) {
    SampleTable out;
    GameObject& camera = scene.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().localPosition = {0, 27, -33};
    // From 27 up, a pitch of 47 degrees meets the bed's plane about 25 ahead, near z -8.
    camera.transform().SetLocalEulerAngles({47, 0, 0});
    auto& cam = camera.AddComponent<Camera>();
    cam.fieldOfView = 50;
    cam.nearClipPlane = 0.3f;
    cam.farClipPlane = 200;
    out.camera = camera.Ref();

    GameObject& sun = scene.CreateObject("Key Light");
    sun.transform().localPosition = {6, 30, -20};
    sun.transform().SetLocalEulerAngles({55, -20, 0});
    sun.AddComponent<Light>();

    // ---- Cabinet ----------------------------------------------------------------------------
    GameObject& cabinet = scene.CreateObject("Cabinet");
    // Centre -1 and height 2 put the top at y 0; 12.5 plus or minus 27.5 gives z -15 to 40.
    out.bed = Piece(scene, "TableBed", &cabinet, {0, -1, 12.5f}, {16, 2, 55}, "bed").Ref();
    Piece(scene, "SideLeft", &cabinet, {-10.0f, 0.5f, 14}, {3.0f, 5.0f, 62}, "wood");
    Piece(scene, "SideRight", &cabinet, {10.0f, 0.5f, 14}, {3.0f, 5.0f, 62}, "wood");
    Piece(scene, "FrontApron", &cabinet, {0, -3.2f, -16.6f}, {23, 5.5f, 2.0f}, "wood");
    // The underside is at 1.6, which lets the plate, 1.5 high, pass beneath.
    Piece(scene, "BackWall", &cabinet, {0, 6.6f, 20.5f}, {18, 10, 1}, "wood");
    Piece(scene, "RailLeft", &cabinet, {-8.5f, 3, 30}, {1, 6, 20}, "wood");
    Piece(scene, "RailRight", &cabinet, {8.5f, 3, 30}, {1, 6, 20}, "wood");
    // Brass: the lip the coins fall over, caps along the sides, the trim under the back wall.
    Piece(scene, "FrontLip", &cabinet, {0, -0.55f, -15.15f}, {16.4f, 0.5f, 0.3f}, "brass");
    Piece(scene, "RailTrimLeft", &cabinet, {-8.75f, 3.1f, 14}, {0.5f, 0.2f, 62}, "brass");
    Piece(scene, "RailTrimRight", &cabinet, {8.75f, 3.1f, 14}, {0.5f, 0.2f, 62}, "brass");
    Piece(scene, "BackTrim", &cabinet, {0, 1.72f, 19.95f}, {18, 0.3f, 0.2f}, "brass");
    Piece(scene, "ChuteFront", &cabinet, {0, -2.6f, -15.6f}, {17, 3.6f, 0.3f}, "brass");
    // The glass fills x 8 to 8.5 on either side, between the bed's edge and the wooden sides.
    Piece(scene, "WallLeft", &cabinet, {-8.25f, 1.0f, 2.5f}, {0.5f, 2.0f, 35}, "glass");
    Piece(scene, "WallRight", &cabinet, {8.25f, 1.0f, 2.5f}, {0.5f, 2.0f, 35}, "glass");

    // It spans z 6 to 36 and leaves 0.05 free at each side of the bed.
    out.plate = Piece(scene, "Plate", &cabinet, {0, 0.75f, 21}, {15.9f, 1.5f, 30}, "plate").Ref();
    // Its underside floats 0.01 above the plate's top, so the two surfaces do not coincide.
    GameObject& tap = Piece(scene, "TapZone", &cabinet, {0, 1.52f, 13}, {15, 0.02f, 12}, "tapzone");
    // A sheet this close above the shelf would otherwise shade it.
    tap.GetComponent<MeshRenderer>()->castShadows = false;

    // ---- Coins ------------------------------------------------------------------------------
    GameObject& coins = scene.CreateObject("Coins");
    out.coinRoot = coins.Ref();
    out.probeCoinTop = {-2.5f, kCoinThickness, -11.0f};
    // The centre lies half a thickness below the upper face, so the coin rests on the bed at y 0.
    out.probeCoin =
        Coin(scene, coins, "coin_normal", out.probeCoinTop - glm::vec3(0, kCoinThickness * 0.5f, 0), {-90, 0, 0}).Ref();
    out.bareBed = {4.5f, 0.0f, -12.5f};

    // Each draw moves the sequence on, so adding or reordering draws below changes the layout for
    // a given seed.
    Random random(options.seed);
    const char* kinds[] = {"coin_bonus", "coin_wall", "coin_shower", "coin_gift",
                           "coin_xp15",  "coin_xp30", "coin_xp50"};
    // Piles: loose heaps on the bed in front of the plate, a fringe on the shelf behind.
    struct Heap {
        glm::vec2 center;
        float radius;
        float floor;
    };
    // A floor of 0 is the bed, 1.5 the plate's top.
    const Heap heaps[] = {{{-4.0f, -4.0f}, 3.2f, 0.0f}, {{3.5f, -2.5f}, 3.4f, 0.0f}, {{0.0f, 2.5f}, 3.5f, 0.0f},
                          {{-5.5f, 3.5f}, 2.2f, 0.0f},  {{5.0f, 4.0f}, 2.5f, 0.0f},  {{-3.0f, 10.0f}, 3.0f, 1.5f},
                          {{3.5f, 11.0f}, 3.0f, 1.5f}};
    // The probe coin counts towards options.coins, hence made starts at 1.
    std::vector<glm::vec3> placed{out.probeCoinTop};
    // Past a couple of hundred coins the heaps grow taller rather than wider.
    const float density = std::max(1.3f, static_cast<float>(options.coins) / 150.0f);
    int made = 1;
    // The limit of 40 attempts a coin ends the loop when the heaps are full, so fewer coins than
    // asked may lie there.
    for (int attempt = 0; made < options.coins && attempt < options.coins * 40; ++attempt) {
        const Heap& heap = heaps[static_cast<size_t>(random.Range(0, static_cast<int>(std::size(heaps))))];
        const float a = random.Range(0.0f, glm::two_pi<float>());
        // Widening stops at twice the radius, reached at density 4.
        const float radius = heap.radius * std::min(std::sqrt(density), 2.0f);
        // The square root spreads the points evenly over the disc; without it they would crowd at
        // the centre.
        const float d = radius * std::sqrt(random.Value());
        glm::vec3 p{heap.center.x + std::cos(a) * d, heap.floor, heap.center.y + std::sin(a) * d};
        // On the bed in front of the plate, or on the shelf in front of the back wall.
        const bool onShelf = heap.floor > 0;
        // The limits are for centres and leave room for the 0.75 radius: a coin at z 5.2 reaches
        // 5.95, just short of the plate at 6.
        if (std::abs(p.x) > 7.0f || p.z < (onShelf ? 6.8f : -13.5f) || p.z > (onShelf ? 19.0f : 5.2f)) continue;
        // Keep the probes clear: a lone coin and bare felt in the front corner.
        if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(out.probeCoinTop.x, out.probeCoinTop.z)) < 2.6f) continue;
        if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(out.bareBed.x, out.bareBed.z)) < 3.0f) continue;
        // Stack on whatever already lies here; the pile is higher near its middle.
        int below = 0;
        // Centres nearer than 1.05 count as stacked; coins overlapping less than that count as
        // side by side. Bed and shelf centres are at least 1.6 apart in z, so their piles never
        // mix.
        for (const glm::vec3& q : placed)
            if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(q.x, q.z)) < kCoinRadius * 1.4f) ++below;
        // At density 1.33, a point 0.6 of the way out allows 1 + int(1.6) = 2 layers, and the rim
        // allows one.
        const int maxLayers = 1 + static_cast<int>(3.0f * density * (1.0f - d / radius));
        if (below >= maxLayers) continue;
        // With two coins below on the bed, the centre is at 0.15 * 2.5 = 0.375.
        p.y = heap.floor + kCoinThickness * (static_cast<float>(below) + 0.5f);
        // Coins resting on a neighbour's rim lie a little tilted.
        const float tilt = below > 0 ? random.Range(-9.0f, 9.0f) : random.Range(-2.0f, 2.0f);
        const glm::vec3 euler{-90.0f + tilt, random.Range(0.0f, 360.0f), random.Range(-6.0f, 6.0f)};
        std::string material = "coin_normal";
        const float roll = random.Value();
        // The kind takes a further draw only here, so switching bonusCoins changes where later
        // coins lie, while sparkles leaves the layout alone.
        if (options.bonusCoins && roll < 0.12f)
            material = kinds[static_cast<size_t>(random.Range(0, static_cast<int>(std::size(kinds))))];
        GameObject& coin = Coin(scene, coins, material, p, euler);
        if (options.sparkles && material == "coin_bonus") Sparkle(scene, coin, {1.0f, 0.85f, 0.3f, 1.0f});
        placed.push_back(p);
        ++made;
    }
    if (options.bonusCoins) {
        // The giant and the three prizes come on top of options.coins. Both sorts are 0.3 thick,
        // so a centre at 0.15 rests on the bed and one at 1.65 on the shelf.
        GameObject& giant = Coin(scene, coins, "coin_giant", {1.0f, 0.15f, -9.5f}, {-90, 20, 0}, 1.5f, 0.3f);
        if (options.sparkles) Sparkle(scene, giant, {1.0f, 0.9f, 0.5f, 1.0f});
        int set = 1;
        for (glm::vec3 at :
             {glm::vec3(-6.0f, 0.15f, -8.0f), glm::vec3(6.2f, 0.15f, -7.0f), glm::vec3(-1.0f, 1.65f, 8.5f)}) {
            // With set at 1, 5 and 9 the names are prize_1_2, prize_5_2 and prize_9_2.
            const std::string name = "prize_" + std::to_string(set) + "_" + std::to_string(set % 4 + 1);
            GameObject& prize = Coin(scene, coins, name, at, {-90, 10.0f * static_cast<float>(set), 0}, 0.7f, 0.3f);
            if (options.sparkles) Sparkle(scene, prize, {0.6f, 0.9f, 1.0f, 1.0f});
            set += 4;
        }
    }
    return out;
}

}  // namespace bt::test
