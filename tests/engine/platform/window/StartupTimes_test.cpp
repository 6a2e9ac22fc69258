// The start-up line: phases are the times between marks, they add up to the total, and the line
// is fixed once the first frame is on screen.
#include "engine/platform/window/StartupTimes.h"

#include <gtest/gtest.h>

namespace bt {
namespace {

TEST(StartupTimes, PhasesAddUpToTheFirstFrame) {
    double wall = 0, cpu = 0;
    StartupTimes t([&] { return wall; }, [&] { return cpu; });
    wall = 31.2;
    t.Mark("window");
    wall = 33.6;
    t.Mark("branded frame");
    wall = 80;
    t.Mark("fonts");
    EXPECT_FALSE(t.Finished());
    wall = 212.4;
    cpu = 190.2;
    t.Finish("first frame");
    ASSERT_TRUE(t.Finished());
    EXPECT_EQ(t.TotalMs(), 212.4);
    EXPECT_EQ(t.Summary(),
              "start-up: 212 ms to the first frame, 190 ms of CPU (window 31 ms, branded frame 2 ms, fonts 46 ms, "
              "first frame 132 ms)");
}

TEST(StartupTimes, NothingChangesAfterTheFirstFrame) {
    double wall = 10, cpu = 5;
    StartupTimes t([&] { return wall; }, [&] { return cpu; });
    t.Finish("first frame");
    const std::string line = t.Summary();
    wall = 500;
    cpu = 400;
    t.Mark("later");
    t.Finish("again");
    EXPECT_EQ(t.Summary(), line);
    EXPECT_EQ(line, "start-up: 10 ms to the first frame, 5 ms of CPU (first frame 10 ms)");
}

TEST(StartupTimes, TheRealClocksMoveForward) {
    StartupTimes t;
    t.Finish("first frame");
    EXPECT_GE(t.TotalMs(), 0);
    EXPECT_GT(t.CpuMs(), 0) << "the process has used some CPU by now";
}

}  // namespace
}  // namespace bt
