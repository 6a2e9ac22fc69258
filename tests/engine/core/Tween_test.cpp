// Tweens: the default ease, exact end values, punch returning to the start, kills, callbacks,
// destroyed objects.
#include "engine/core/Tween.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

// Each test builds objects in a bare scene, starts tweens through the shared manager and steps
// whole frames, then reads transforms, callback counters and the log. Durations are picked to fall
// on whole frames, so 0.5 seconds is 30 steps and the state can be checked both midway and at the
// end. Final values are mostly compared exactly, so leftover interpolation error fails a test. The
// curve test stands apart and calls the easing function directly.
class TweenTest : public ::testing::Test {
protected:
    void Frames(int n) { bare.Frames(n); }
    // Declared before tweens, which binds to one of its members; members are initialised in
    // declaration order.
    test::BareScene bare;  // 60 frames a second, the tweens run in each
    TweenManager& tweens = bare.tweens;
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Out-back is already above 1 at half time, so an eased value may overshoot the target on the
    // way and can't be assumed to stay within 0 to 1.
    const std::pair<Ease, float> halfway[] = {
        {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},      {Ease::InOutQuad, 0.5f},
        {Ease::OutCubic, 0.875f}, {Ease::InOutSine, 0.5f}, {Ease::OutBack, 1.0876975f},
    };
    for (const auto& [ease, mid] : halfway) {
        EXPECT_FLOAT_EQ(Evaluate(ease, 0), 0) << static_cast<int>(ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1), 1) << static_cast<int>(ease);
        EXPECT_NEAR(Evaluate(ease, 0.5f), mid, 1e-5f) << static_cast<int>(ease);
    }
}

TEST_F(TweenTest, MoveReachesItsTargetExactlyAtTheEnd) {
    auto& obj = bare.scene.CreateObject("plate");
    obj.transform().SetPosition({0, 1, 0});
    int done = 0;
    tweens.MoveTo(obj, {3, 1, -6}, 0.5f, Ease::OutQuad, [&] { ++done; });
    Frames(15);  // a quarter second
    glm::vec3 mid = obj.transform().Position();
    // Half time gives 0.75 on out-quad, so x should be near 2.25; the bounds only require it to be
    // past the linear midpoint and short of the target.
    EXPECT_GT(mid.x, 1.5f) << "out-quad is past halfway at half time";
    EXPECT_LT(mid.x, 3.0f);
    EXPECT_EQ(done, 0);
    Frames(15);
    EXPECT_EQ(obj.transform().Position(), glm::vec3(3, 1, -6));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tweens.IsTweening(obj));
    // Moves the object by hand after completion. A tween that was still writing would pull it back
    // to (3, 1, -6) within the next frames.
    obj.transform().SetPosition({0, 0, 0});
    Frames(5);
    EXPECT_EQ(obj.transform().Position(), glm::vec3(0, 0, 0)) << "a finished tween lets go";
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ByDefaultAMoveStartsAndStopsGentlyAndEndsOnItsTarget) {
    auto& obj = bare.scene.CreateObject("wall");
    obj.transform().SetPosition({2, -1, 5});
    // No ease is passed, so this exercises the default curve.
    tweens.LocalMoveTo(obj, {2, 2.5f, 5}, 1.0f);
    std::vector<float> rise;  // fraction of the way, frame by frame
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The move runs from y = -1 to 2.5, a span of 3.5, so y = 0.75 gives 0.5. Index 14 is the
        // state after 15 frames, a quarter of the duration.
        rise.push_back((obj.transform().localPosition.y + 1.0f) / 3.5f);
    }
    EXPECT_LT(rise[14], 0.25f) << "slow away from the start";
    EXPECT_NEAR(rise[29], 0.5f, 0.02f);
    EXPECT_GT(rise[44], 0.75f) << "slow into the end";
    for (size_t i = 1; i < rise.size(); ++i) EXPECT_GE(rise[i], rise[i - 1]);
    // One spare frame, in case sixty float steps add up to slightly less than a full second.
    Frames(1);
    EXPECT_EQ(obj.transform().localPosition, glm::vec3(2, 2.5f, 5));
    EXPECT_FALSE(tweens.IsTweening(obj));
}

TEST_F(TweenTest, WorldAndLocalMovesUnderAParent) {
    auto& parent = bare.scene.CreateObject("panel");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localScale = {2, 2, 2};
    auto& a = bare.scene.CreateObject("a", &parent);
    auto& b = bare.scene.CreateObject("b", &parent);
    // With the parent at x = 10 and scaled by 2, world (4, 4, 4) is local (-3, 2, 2). The result
    // passes through the parent's transform, hence the tolerance below, while b's local target is
    // compared exactly.
    tweens.MoveTo(a, {4, 4, 4}, 0.2f, Ease::Linear);
    tweens.LocalMoveTo(b, {1, 2, 3}, 0.2f, Ease::InOutSine);
    Frames(12);
    glm::vec3 p = a.transform().Position();
    EXPECT_NEAR(p.x, 4, 1e-5f);
    EXPECT_NEAR(p.y, 4, 1e-5f);
    EXPECT_NEAR(p.z, 4, 1e-5f);
    EXPECT_EQ(b.transform().localPosition, glm::vec3(1, 2, 3));
}

TEST_F(TweenTest, PunchScaleSwingsAndReturnsExactlyToTheStart) {
    struct Case {
        float elasticity;
        bool goesBelowStart;
    };
    for (Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        auto& obj = bare.scene.CreateObject("bell");
        obj.transform().localScale = {1.3f, 0.7f, 1.0f};
        tweens.PunchScale(obj, {0.2f, 0.2f, 0}, 0.5f, 10, c.elasticity);
        // Both start outside the range the punch can reach, so the first frame replaces them.
        float highest = -1, lowest = 1;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            float dx = obj.transform().localScale.x - 1.3f;
            highest = std::max(highest, dx);
            lowest = std::min(lowest, dx);
        }
        EXPECT_EQ(obj.transform().localScale, glm::vec3(1.3f, 0.7f, 1.0f));
        EXPECT_GT(highest, 0.1f) << "the punch is felt";
        // Comparing the two booleans checks both directions: full elasticity must swing more than
        // 0.01 below the start, and zero elasticity must not.
        EXPECT_EQ(lowest < -0.01f, c.goesBelowStart) << "elasticity " << c.elasticity;
        EXPECT_EQ(tweens.Count(), 0u);
    }
}

TEST_F(TweenTest, ScaleToAndZeroDuration) {
    auto& obj = bare.scene.CreateObject("o");
    // Elapsed time over duration has no meaning here, so the tween must still land on its target
    // in a single frame.
    tweens.ScaleTo(obj, {2, 2, 2}, 0.0f);
    Frames(1);
    EXPECT_EQ(obj.transform().localScale, glm::vec3(2, 2, 2));
}

TEST_F(TweenTest, DestroyedObjectStopsSilently) {
    auto& obj = bare.scene.CreateObject("coin");
    bool called = false;
    tweens.MoveTo(obj, {0, 5, 0}, 1.0f, Ease::OutQuad, [&] { called = true; });
    Frames(10);
    bare.scene.Destroy(obj);
    // The tween had 50 frames left; running 100 goes well past its planned end, so a late callback
    // or a logged error would show up.
    Frames(100);
    EXPECT_EQ(tweens.Count(), 0u);
    EXPECT_FALSE(called);
    EXPECT_TRUE(bare.log.Entries().empty());
}

TEST_F(TweenTest, KillStopsInPlaceOrCompletes) {
    auto& a = bare.scene.CreateObject("a");
    auto& b = bare.scene.CreateObject("b");
    int doneA = 0, doneB = 0;
    tweens.MoveTo(a, {10, 0, 0}, 1.0f, Ease::Linear, [&] { ++doneA; });
    tweens.ScaleTo(a, {3, 3, 3}, 1.0f);
    TweenId idB = tweens.MoveTo(b, {10, 0, 0}, 1.0f, Ease::Linear, [&] { ++doneB; });
    Frames(30);
    // Taken before the kill, so the later comparison shows that killing neither moves the object
    // nor lets it drift on.
    glm::vec3 stopped = a.transform().Position();
    tweens.Kill(a);
    EXPECT_FALSE(tweens.IsTweening(a)) << "both of a's tweens";
    // Completing puts b on its target and runs its callback inside this call; the checks below run
    // without another frame.
    tweens.Kill(idB, /*complete=*/true);
    EXPECT_EQ(b.transform().Position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(doneB, 1);
    EXPECT_FALSE(tweens.IsRunning(idB));
    // Longer than the 30 frames a's tweens had left, so a surviving one would move it or raise
    // doneA.
    Frames(60);
    EXPECT_EQ(a.transform().Position(), stopped);
    EXPECT_EQ(doneA, 0);
}

TEST_F(TweenTest, CallbacksMayChainAndFailuresAreLogged) {
    auto& obj = bare.scene.CreateObject("plate");
    // The callback adds a tween while the manager is still finishing this one, so starting tweens
    // from a callback has to be allowed.
    tweens.MoveTo(obj, {0, 0, 5}, 0.25f, Ease::Linear, [&] {
        tweens.MoveTo(obj, {0, 0, 0}, 0.25f, Ease::Linear, [] { throw std::runtime_error("boom"); });
    });
    Frames(15);
    // The chained tween must not move the object in the frame that starts it, or this exact match
    // would fail.
    EXPECT_EQ(obj.transform().Position(), glm::vec3(0, 0, 5));
    EXPECT_TRUE(tweens.IsTweening(obj)) << "the way back is running";
    Frames(15);
    EXPECT_EQ(obj.transform().Position(), glm::vec3(0, 0, 0));
    // Stops the test here if the count is wrong, since the next line indexes the first entry.
    ASSERT_EQ(bare.log.Entries().size(), 1u);
    EXPECT_EQ(bare.log.Entries()[0].text, "Tween completion callback failed: boom");
    EXPECT_EQ(tweens.Count(), 0u);
}

}  // namespace
}  // namespace bt
