// The frame statistics written when the window closes: nearest-rank percentiles, the median of an
// even count, and an all-day session kept small without losing its shape.
#include "engine/platform/window/FrameTimes.h"

#include <gtest/gtest.h>

namespace bt {
namespace {

FrameTimes Of(std::initializer_list<double> ms) {
    FrameTimes t;
    for (double v : ms) t.Add(v);
    return t;
}

TEST(FrameTimes, MedianAndPercentilesOfSmallRuns) {
    const FrameTimes none;
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(none.Median(), 0);
    EXPECT_EQ(none.Percentile(0.99), 0);

    const FrameTimes one = Of({16.5});
    EXPECT_EQ(one.Median(), 16.5);
    EXPECT_EQ(one.Percentile(0.99), 16.5);

    const FrameTimes odd = Of({30, 10, 20});  // order of arrival does not matter
    EXPECT_EQ(odd.Median(), 20);
    const FrameTimes even = Of({40, 10, 30, 20});
    EXPECT_EQ(even.Median(), 25) << "the mean of the two middle frames";
    EXPECT_EQ(even.Percentile(0.5), 20) << "nearest rank: the second of four";
    EXPECT_EQ(even.Percentile(0.99), 40);
    EXPECT_EQ(even.Percentile(0), 10);
}

TEST(FrameTimes, The99thPercentileIsTheSlowFramesEdge) {
    FrameTimes t;
    for (int i = 1; i <= 1000; ++i) t.Add(i);  // 1..1000 ms
    EXPECT_EQ(t.Percentile(0.99), 990);
    EXPECT_EQ(t.Median(), 500.5);
    // One hitch in a hundred frames lands on the 99th percentile; one in two hundred does not.
    FrameTimes hitches;
    for (int i = 0; i < 1000; ++i) hitches.Add(i % 100 == 0 ? 200 : 16);
    EXPECT_EQ(hitches.Percentile(0.99), 16);
    FrameTimes more;
    for (int i = 0; i < 1000; ++i) more.Add(i % 50 == 0 ? 200 : 16);
    EXPECT_EQ(more.Percentile(0.99), 200);
}

TEST(FrameTimes, ALongSessionKeepsItsCountAndShape) {
    FrameTimes t;
    const uint64_t frames = FrameTimes::kMaxSamples * 3 + 7;
    for (uint64_t i = 0; i < frames; ++i) t.Add(i % 10 == 9 ? 50.0 : 10.0);  // a tenth of them slow
    EXPECT_EQ(t.Count(), frames);
    EXPECT_EQ(t.Median(), 10);
    EXPECT_EQ(t.Percentile(0.95), 50) << "the slow tenth is still there after thinning";
    EXPECT_EQ(t.Percentile(0.85), 10);
}

TEST(FrameTimes, TheLogLineSaysCountRateMedianAndTail) {
    const FrameTimes t = Of({20, 30, 40, 50});
    EXPECT_EQ(t.Summary(0.5), "4 frames in 0.5 s (8.0 a second), median 35.0 ms, 99th percentile 50.0 ms");
    EXPECT_EQ(FrameTimes().Summary(0), "0 frames in 0.0 s (0.0 a second), median 0.0 ms, 99th percentile 0.0 ms");
}

}  // namespace
}  // namespace bt
