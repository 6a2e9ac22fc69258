// Stereo placement: cues left of the listener lean left, whichever way the listener faces.
#include "engine/audio/Panning.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace bt::audio {
namespace {

// Checks placement in two steps: PanFor turns the listener, its right vector and a position into a
// pan from left to right, and GainsFor turns that pan into one gain per speaker, 255 being full.
// The nearer side stays at full gain and only the other is lowered.
TEST(PanningTest, SideOfTheListenerPicksTheSpeaker) {
    struct Case {
        const char* what;
        glm::vec3 listener, right, position;
        int side;  // -1 left, 0 centre, +1 right
    };
    // The sign follows the offset along the right vector. For the turned listener, (0, 0, 2) along
    // (0, 0, -1) gives -2, so the cue is on the left.
    const Case cases[] = {
        {"left", {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, -1},
        {"right", {0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, +1},
        {"straight ahead and above", {0, 0, 0}, {1, 0, 0}, {0, 3, 8}, 0},
        {"listener moved", {5, 2, -9}, {1, 0, 0}, {4, 0, 3}, -1},
        {"listener turned", {0, 0, 0}, {0, 0, -1}, {0, 0, 2}, -1},
        {"right not unit length", {0, 0, 0}, {0, 0, 3}, {0, 0, 2}, +1},
        {"no right vector", {0, 0, 0}, {0, 0, 0}, {-3, 0, 0}, 0},
        {"non-finite right", {0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {-3, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float pan = PanFor(c.listener, c.right, c.position);
        const StereoGains g = GainsFor(pan);
        if (c.side < 0) {
            EXPECT_LT(pan, 0.0f);
            EXPECT_EQ(g.left, 255);
            EXPECT_LT(g.right, 255);
        } else if (c.side > 0) {
            EXPECT_GT(pan, 0.0f);
            EXPECT_EQ(g.right, 255);
            EXPECT_LT(g.left, 255);
        } else {
            EXPECT_EQ(pan, 0.0f);
            EXPECT_EQ(g.left, 255);
            EXPECT_EQ(g.right, 255);
        }
    }
}

TEST(PanningTest, PanGrowsWithDistanceAndStopsShortOfOneEar) {
    const glm::vec3 origin(0), right(1, 0, 0);
    // Starts below the lowest possible pan, so the first comparison holds.
    float last = -2.0f;
    for (float x = -3 * kPanWidth; x <= 3 * kPanWidth; x += 0.25f) {
        const float pan = PanFor(origin, right, {x, 0, 0});
        EXPECT_GE(pan, last) << x;
        last = pan;
    }
    EXPECT_FLOAT_EQ(PanFor(origin, right, {-100, 0, 0}), -kMaxPan);
    // The pan is linear up to kPanWidth: half the width gives half of kMaxPan.
    EXPECT_FLOAT_EQ(PanFor(origin, right, {kPanWidth / 2, 0, 0}), kMaxPan / 2);
    const StereoGains far = GainsFor(PanFor(origin, right, {100, 0, 0}));
    EXPECT_NEAR(far.left, 255 * (1 - kMaxPan), 1.0) << "the far ear still hears it";

    // A pan beyond -1 acts like -1, and NaN counts as the centre.
    const StereoGains hardLeft = GainsFor(-1.0f), beyond = GainsFor(-7.0f), nan = GainsFor(std::nanf(""));
    EXPECT_EQ(hardLeft.left, 255);
    EXPECT_EQ(hardLeft.right, 0);
    EXPECT_EQ(beyond.right, 0);
    EXPECT_EQ(nan.left, 255);
    EXPECT_EQ(nan.right, 255);
}

}  // namespace
}  // namespace bt::audio
