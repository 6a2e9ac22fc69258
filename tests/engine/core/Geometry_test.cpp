// Rays and boxes: the slab ray test in all its cases, and the box helpers.
#include "engine/core/Geometry.h"

#include <gtest/gtest.h>

namespace bt {
namespace {

TEST(Bounds, RayIntersection) {
    // The upper faces lie at 1, 2 and 3, so a test that mixed up the axes would report a wrong
    // distance.
    const Bounds box{{-1, -1, -1}, {1, 2, 3}};
    struct Case {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    };
    // The distance is where the ray enters the box: from y = 10 down to the top face at y = 2 is
    // 8, and the diagonal goes from -3 to -1 on two axes, 2 * sqrt(2).
    const Case cases[] = {
        {"straight on", {{0, 0, -5}, {0, 0, 1}}, true, 4},
        {"from above", {{0.5f, 10, 0}, {0, -1, 0}}, true, 8},
        {"diagonal", {{-3, -3, 0}, glm::normalize(glm::vec3(1, 1, 0))}, true, 2 * std::sqrt(2.0f)},
        {"long direction", {{0, 0, -5}, {0, 0, 2}}, true, 2},  // in units of the direction's length
        {"miss beside", {{5, 0, -5}, {0, 0, 1}}, false, 0},
        {"pointing away", {{0, 0, -5}, {0, 0, -1}}, false, 0},
        {"inside", {{0, 0, 0}, {1, 0, 0}}, true, 0},
        {"on the surface", {{1, 0, 0}, {1, 0, 0}}, true, 0},
        {"parallel inside the slab", {{0, 1.5f, -9}, {0, 0, 1}}, true, 8},
        {"parallel outside the slab", {{0, 2.5f, -9}, {0, 0, 1}}, false, 0},
        {"grazing an edge", {{-1, -5, 0}, {0, 1, 0}}, true, 4},
        {"passes a corner", {{-3, 0, 0}, glm::normalize(glm::vec3(1, 0, -1))}, false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -1, so a hit that leaves the distance unwritten fails.
        float d = -1;
        EXPECT_EQ(box.IntersectRay(c.ray, &d), c.hit) << c.name;
        // The distance is compared on hits only; the 0 in the rows that miss is a filler.
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-5f) << c.name;
        }
    }
    EXPECT_TRUE(box.IntersectRay({{0, 0, -5}, {0, 0, 1}})) << "distance is optional";
}

TEST(Bounds, CenterSizeAndGrowth) {
    Bounds b = Bounds::FromCenterSize({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.min, glm::vec3(0, 0, 0));
    EXPECT_EQ(b.max, glm::vec3(2, 4, 6));
    EXPECT_EQ(b.Center(), glm::vec3(1, 2, 3));
    EXPECT_EQ(b.Size(), glm::vec3(2, 4, 6));
    EXPECT_EQ(b.Extents(), glm::vec3(1, 2, 3));
    // The faces belong to the box: its max corner counts as inside.
    EXPECT_TRUE(b.Contains({2, 4, 6}));
    EXPECT_FALSE(b.Contains({2.01f, 4, 6}));
    // Only the sides the point lies beyond move: min.x drops to -1 and max.y rises to 5, while z =
    // 3 is already within 0..6.
    b.Encapsulate({-1, 5, 3});
    EXPECT_EQ(b.min, glm::vec3(-1, 0, 0));
    EXPECT_EQ(b.max, glm::vec3(2, 5, 6));
    EXPECT_EQ(Ray({{1, 1, 1}, {0, 0, 1}}).GetPoint(2.5f), glm::vec3(1, 1, 3.5f));
}

}  // namespace
}  // namespace bt
