// The shaken table body carries the coins lying on its bed and on the plate's top: neither the
// bell's shake nor a giant coin's landing shake lets one sink into the bed or the plate, or drop
// out underneath, and the shake still pushes the heap toward the front.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/gui/Image.h"
#include "game/scene/TableLayout.h"
#include "game/table/Bell.h"
#include "game/table/CoinBase.h"
#include "game/table/CoinManager.h"
#include "game/table/GameManager.h"
#include "tests/game/support/TableFixture.h"

namespace bt::test {
namespace {

using namespace game::layout;

struct ShakeCase {
    const char* name;
    std::function<void(TableFixture&)> start;  // returns once the shake runs
};

void PrintTo(const ShakeCase& c, std::ostream* os) { *os << c.name; }

class TableShake : public ::testing::TestWithParam<ShakeCase> {};

// Where the table body stood for the physics of a frame: the game moves it after the physics
// step, so a frame's coins lie on the pose the body had at the end of the frame before.
struct BetPose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 Local(const glm::vec3& world) const { return glm::inverse(rotation) * (world - position); }
};

TEST_P(TableShake, CarriesItsCoinsAndLosesNoneThroughTheBedOrThePlate) {
    TableFixture t;
    game::GameManager& gm = t.gm();
    auto& maker = *t.app().scene().FindObjectOfType<game::CoinManager>();
    // A layer on the plate's top, where the tilt lifts fastest, over the fresh heap on the bed;
    // clear of the side troughs, so every coin lost would have gone through the table.
    const glm::quat flat = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            if (auto* c = maker.CreateCoin(0, 0, 0, {-4.0f + 2.0f * col, kPlateHeight + 0.3f, 9.0f + 2.5f * row}, flat))
                gm.AddCon(c);
    t.RunFor(3);
    GameObject& bet = *gm.Bet.Get();
    const GameObject& plate = *gm.targetObjects.Plate.Get();
    GetParam().start(t);
    ASSERT_TRUE(gm.vibroIsEnable);
    // Where each coin of the heap on the bed lay as the shake began, on the table at rest.
    const BetPose atRest{gm.startBetPosition, gm.startRotation};
    std::map<uint64_t, float> heap;
    for (auto* c : gm.Coins())
        if (const glm::vec3 p = atRest.Local(c->transform().Position()); p.y < kPlateHeight - 0.5f)
            heap[c->gameObject().Serial()] = p.z;

    BetPose pose{bet.transform().Position(), bet.transform().Rotation()};
    float plateZ = pose.Local(plate.transform().Position()).z;
    // How far a coin's centre got below the surface it lay on, in the body's frame, while the table
    // shook and returned. (Coins thrown up land later, some pressing briefly into the plate.)
    float deepest = 0;
    std::string where;
    float forward = 0;  // the heap's mean travel over the bed toward the front while the plate stood still
    int after = 0;      // frames since the shake ended
    // Where each coin lost was last seen, in the table's frame: over a side, never over the bed.
    std::vector<std::string> lostOverTheBed;
    for (int frame = 0; frame < 150; ++frame) {
        const bool shaking = gm.vibroIsEnable;
        const int lost = gm.counts.lost;
        std::map<uint64_t, glm::vec3> seen;
        for (auto* c : gm.Coins()) seen[c->gameObject().Serial()] = pose.Local(c->transform().Position());
        t.Frame();
        if (gm.counts.lost != lost) {
            for (auto* c : gm.Coins()) seen.erase(c->gameObject().Serial());
            for (const auto& [serial, p] : seen)
                if (std::abs(p.x) < kBedHalfWidth && p.z > kFrontEdgeZ)
                    lostOverTheBed.push_back("frame " + std::to_string(frame) + " at (" + std::to_string(p.x) + ", " +
                                             std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
        }
        if (!gm.vibroIsEnable) ++after;
        if (shaking && !gm.vibroIsEnable) {
            int moved = 0;
            for (auto* c : gm.Coins())
                if (auto it = heap.find(c->gameObject().Serial()); it != heap.end())
                    forward += it->second - pose.Local(c->transform().Position()).z, ++moved;
            forward /= static_cast<float>(std::max(1, moved));
        }
        for (auto* c : gm.Coins()) {
            if (after > 20) break;
            const glm::vec3 p = pose.Local(c->transform().Position());
            if (std::abs(p.x) > kBedHalfWidth - 1.0f || p.z < kFrontEdgeZ + 1.0f) continue;
            const bool underPlate = std::abs(p.z - plateZ) < kPlateDepth * 0.5f - 1.0f;
            const float sunk = (underPlate ? kPlateHeight : kBedTopY) - p.y;
            if (sunk > deepest) {
                deepest = sunk;
                where = "frame " + std::to_string(frame) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                        ", " + std::to_string(p.z) + ") in the table's frame";
            }
        }
        pose = {bet.transform().Position(), bet.transform().Rotation()};
        plateZ = pose.Local(plate.transform().Position()).z;
    }
    EXPECT_FALSE(gm.vibroIsEnable);
    EXPECT_LT(deepest, kCoinThickness) << "a coin sank into the bed or the plate, " << where;
    EXPECT_TRUE(lostOverTheBed.empty()) << "nothing drops through the table; lost from over the bed, "
                                        << (lostOverTheBed.empty() ? "" : lostOverTheBed.front());
    EXPECT_LE(gm.counts.lost, 2) << "a coin or two shaken off a side at the front, no more";
    EXPECT_GT(forward, 0.1f) << "the shake pushes the heap toward the front";
}

void PressTheBell(TableFixture& t) {
    game::Bell& bell = *t.gm().BellObject.Get();
    bell.Indicator->SetFillAmount(1.0f);
    bell.SetPress();
}

// Dropped onto the heap, it shakes the table when it first lands.
void DropAGiantCoin(TableFixture& t) {
    auto& maker = *t.app().scene().FindObjectOfType<game::CoinManager>();
    const glm::quat flat = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    if (auto* c = maker.CreateCoin(static_cast<int>(game::CoinType::GiantCoin), 0, 0, {0, 2.5f, -6}, flat))
        t.gm().AddCon(c);
    for (int i = 0; i < 120 && !t.gm().vibroIsEnable; ++i) t.Frame();
}

INSTANTIATE_TEST_SUITE_P(Table, TableShake,
                         ::testing::Values(ShakeCase{"Bell", PressTheBell}, ShakeCase{"GiantCoin", DropAGiantCoin}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
