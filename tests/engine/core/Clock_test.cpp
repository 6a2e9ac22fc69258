// The clocks: time away moves real and device time together, and a device date never leaves the
// range its date text holds, however long the time away.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

namespace bt {
namespace {

TEST(Clock, TimeAwayMovesTheDeviceDateBySeconds) {
    Clock clock;
    clock.SetDevice(*LocalDateTime::ParseIso("2026-12-24T23:59:30"));
    clock.AdvanceRealTime(29.75);
    EXPECT_EQ(clock.DeviceNow().ToIso(), "2026-12-24T23:59:59");
    clock.AdvanceRealTime(0.5);  // the quarter second left over counts too
    EXPECT_EQ(clock.DeviceNow().ToIso(), "2026-12-25T00:00:00");
    EXPECT_DOUBLE_EQ(clock.RealTimeSinceStartup(), 30.25);
}

// Past the year 9999 the date stays at its last second, and later frames do not move it on.
TEST(Clock, AHugeTimeAwayStopsAtTheLastDate) {
    for (double away : {1e12, 1e19, 1e300}) {
        SCOPED_TRACE(away);
        Clock clock;
        clock.SetDevice(*LocalDateTime::ParseIso("2026-12-24T09:30:00"));
        clock.AdvanceRealTime(away);
        EXPECT_EQ(clock.DeviceNow().ToIso(), "9999-12-31T23:59:59");
        clock.BeginFixedFrame(1, 60);
        clock.AdvanceRealTime(5);
        EXPECT_EQ(clock.DeviceSeconds(), Clock::kLastDeviceSecond);
        EXPECT_EQ(LocalDateTime::ParseIso(clock.DeviceNow().ToIso())->ToSeconds(), Clock::kLastDeviceSecond);
    }
}

}  // namespace
}  // namespace bt
