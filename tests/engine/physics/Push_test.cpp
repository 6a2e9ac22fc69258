// What a gliding kinematic body pushes, judged case by case by boxes. Only a real close-in pushes;
// touching again where it stopped before, passing by or leaving does not, except for what lay on it.
#include "engine/physics/Push.h"

#include <ostream>

#include <gtest/gtest.h>

namespace bt::physics {

void PrintTo(Meet m, std::ostream* os) {
    *os << (m == Meet::Pushes ? "Pushes" : m == Meet::Carries ? "Carries" : "None");
}

namespace {

const btVector3 kUp(0, 1, 0);

struct Box {
    btVector3 min, max;
    Box Moved(const btVector3& by) const { return {min + by, max + by}; }
};

// A plate 16 wide, 1.5 high and 30 deep whose front face is at z = 0, moving toward -z.
const Box kPlate{{-8, 0, 0}, {8, 1.5f, 30}};
const btVector3 kStroke(0, 0, -0.0833f);  // one tick at ten units a second

// A flat coin's box: radius 0.75, 0.15 thick, lying on the floor (y = 0) or at height y.
Box Coin(float x, float z, float y = 0) { return {{x - 0.75f, y, z - 0.75f}, {x + 0.75f, y + 0.15f, z + 0.75f}}; }

TEST(Push, AKinematicBoxPushesOnlyWhatItClosesInOn) {
    struct Case {
        const char* name;
        Box from;
        btVector3 motion;
        Box body;
        Meet meet;
    };
    const Box bed{{-8, -2, -13}, {8, 0, 40}};
    const Case cases[] = {
        {"a coin a hair ahead, reached this tick", kPlate, kStroke, Coin(0, -0.8f), Meet::Pushes},
        {"a coin where the plate stops this tick", kPlate, kStroke, Coin(0, -0.75f - 0.0833f), Meet::None},
        {"a coin out of reach", kPlate, kStroke, Coin(0, -1.0f), Meet::None},
        {"a coin the plate leaves", kPlate, -kStroke, Coin(0, -0.75f), Meet::None},
        {"a coin on its top", kPlate, kStroke, Coin(0, 5, 1.5f), Meet::Carries},
        {"a coin on its top as it retracts", kPlate, -kStroke, Coin(0, 5, 1.5f), Meet::Carries},
        {"a coin beside it", kPlate, kStroke, Coin(8.76f, 5), Meet::Carries},
        {"a bed lifted under a coin", bed, btVector3(0, 0.2f, 0), Coin(0, 0), Meet::Pushes},
        {"a bed dropped from under a coin", bed, btVector3(0, -0.2f, 0), Coin(0, 0), Meet::Carries},
        {"a bed dropped from beside a coin", bed, btVector3(0, -0.2f, 0), Coin(8.76f, 0, -1), Meet::Carries},
        {"a bed dropped onto a coin under it", bed, btVector3(0, -0.2f, 0), Coin(0, 0, -2.15f), Meet::Pushes},
        {"a bed lifted away from a coin under it", bed, btVector3(0, 0.2f, 0), Coin(0, 0, -2.15f), Meet::None},
    };
    for (const Case& c : cases) {
        const Box to = c.from.Moved(c.motion);
        EXPECT_EQ(MeetBox(c.from.min, c.from.max, to.min, to.max, c.body.min, c.body.max, kUp), c.meet) << c.name;
    }
}

}  // namespace
}  // namespace bt::physics
