// The four-lane solver rows against Bullet's own scalar rows, on random rows and bodies: the same
// impulses and velocity changes, limits honoured, fixed bodies and locked axes left alone, and the
// unused fourth lane of every vector untouched.
#include "engine/physics/SolverRows.h"

#include <cmath>
#include <random>
#include <string>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

namespace bt::physics {
namespace {

// Exactly representable in a float, so it can be compared with ==, and far larger than the values
// drawn below, so a lane leaking into a dot product would show.
constexpr float kGarbage = 1234.5f;  // what a stale fourth lane may hold

// Every draw comes from one fixed-seed generator, so adding or reordering draws changes all the
// rows and bodies that follow.
struct Rig {
    std::mt19937 rng{12345};
    // Not owned. It must be set before Body() makes a movable body, because a null pointer here
    // marks the body as fixed.
    btRigidBody* original = nullptr;

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    btVector3 Vec(float span) {
        btVector3 v(Uniform(-span, span), Uniform(-span, span), Uniform(-span, span));
        v.m_floats[3] = kGarbage;  // Bullet leaves the fourth lane unkept
        return v;
    }
    // A locked axis gets a zero factor and, through the product below, a zero inverse mass. A
    // fixed body still has random velocities, which a row reads but must not change.
    btSolverBody Body(bool fixed, bool lockedY) {
        btSolverBody b;
        b.m_worldTransform.setIdentity();
        b.m_deltaLinearVelocity = Vec(2);
        b.m_deltaAngularVelocity = Vec(2);
        b.m_angularFactor = btVector3(1, 1, 1);
        b.m_linearFactor = btVector3(1, lockedY ? 0.0f : 1.0f, 1);
        const float inv = fixed ? 0.0f : Uniform(0.2f, 5);
        b.m_invMass = btVector3(inv, inv, inv) * b.m_linearFactor;
        // Row() gives B a random angular component even when B is fixed, so zero inverse mass
        // alone would not stop it from spinning; the null pointer does.
        b.m_originalBody = fixed ? nullptr : original;
        // Comes last because building and multiplying the vectors above may overwrite the fourth
        // lane.
        b.m_linearFactor.m_floats[3] = b.m_angularFactor.m_floats[3] = b.m_invMass.m_floats[3] = kGarbage;
        return b;
    }
    // The starting impulse may already lie outside a friction row's limits: with 0.9 applied and a
    // limit of 0.3, the solver has to take back 0.6.
    btSolverConstraint Row(bool clamped) {
        btSolverConstraint c;
        c.m_contactNormal1 = Vec(1);
        c.m_contactNormal2 = -c.m_contactNormal1;
        c.m_contactNormal2.m_floats[3] = kGarbage;
        c.m_relpos1CrossNormal = Vec(1);
        c.m_relpos2CrossNormal = Vec(1);
        c.m_angularComponentA = Vec(1);
        c.m_angularComponentB = Vec(1);
        c.m_appliedImpulse = Uniform(0, 1);
        c.m_jacDiagABInv = Uniform(0.05f, 2);
        c.m_rhs = Uniform(-3, 3);
        c.m_cfm = Uniform(0, 0.1f);
        const float limit = Uniform(0.05f, 1.5f);
        c.m_lowerLimit = clamped ? -limit : 0.0f;
        c.m_upperLimit = clamped ? limit : 1e30f;
        return c;
    }
};

// The tolerance is absolute near zero and relative for large values: 1e-4 at 0, 3e-4 at 2. The
// fourth lane is left out since it carries no meaning.
void ExpectNear(const btVector3& mine, const btVector3& bullet, const std::string& what) {
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(mine[k], bullet[k], 1e-4f * (1 + std::abs(bullet[k]))) << what << " lane " << k;
}

// Compared exactly, since even a tiny impulse added to this lane counts as a write.
void ExpectFourthLaneKept(const btSolverBody& b, const std::string& what) {
    EXPECT_EQ(b.m_deltaLinearVelocity.m_floats[3], kGarbage) << what;
    EXPECT_EQ(b.m_deltaAngularVelocity.m_floats[3], kGarbage) << what;
}

struct Case {
    const char* name;
    bool clamped;  // friction row (both limits) or contact row (lower limit only)
    bool fixedB;   // B is the solver's fixed body
    bool lockedY;  // A may not move along y
};

class SolverRows : public ::testing::TestWithParam<Case> {};

TEST_P(SolverRows, MatchBulletsScalarRows) {
    const Case& c = GetParam();
    btSequentialImpulseConstraintSolver solver;
    const btSingleConstraintRowSolver reference =
        c.clamped ? solver.getScalarConstraintRowSolverGeneric() : solver.getScalarConstraintRowSolverLowerLimit();
    const btSingleConstraintRowSolver mine = c.clamped ? &SolveRowClamped : &SolveRowLowerLimit;
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
    // Rig keeps only the address of this body, to have a non-null original, so it must outlive the
    // trials.
    btRigidBody body(info);
    Rig rig;
    rig.original = &body;
    int atLower = 0, atUpper = 0, between = 0;
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const btSolverBody a = rig.Body(false, c.lockedY), b = rig.Body(c.fixedB, false);
        const btSolverConstraint row = rig.Row(c.clamped);
        // Solving changes the bodies and the row in place, so each solver gets its own copies, and
        // a, b and row keep the input for the checks below.
        btSolverBody a1 = a, b1 = b, a2 = a, b2 = b;
        btSolverConstraint r1 = row, r2 = row;
        const btScalar residual1 = reference(a1, b1, r1);
        const btScalar residual2 = mine(a2, b2, r2);
        EXPECT_NEAR(r2.m_appliedImpulse, r1.m_appliedImpulse, 1e-4f * (1 + std::abs(r1.m_appliedImpulse)));
        EXPECT_NEAR(residual2, residual1, 1e-3f * (1 + std::abs(residual1)));
        // No tolerance here: a clamped impulse must be the limit itself, not a rounded neighbour.
        EXPECT_GE(r2.m_appliedImpulse, row.m_lowerLimit);
        if (c.clamped) {
            EXPECT_LE(r2.m_appliedImpulse, row.m_upperLimit);
        }
        ExpectNear(a2.m_deltaLinearVelocity, a1.m_deltaLinearVelocity, "A linear");
        ExpectNear(a2.m_deltaAngularVelocity, a1.m_deltaAngularVelocity, "A angular");
        ExpectNear(b2.m_deltaLinearVelocity, b1.m_deltaLinearVelocity, "B linear");
        ExpectNear(b2.m_deltaAngularVelocity, b1.m_deltaAngularVelocity, "B angular");
        ExpectFourthLaneKept(a2, "A");
        ExpectFourthLaneKept(b2, "B");
        // Checked against the input rather than Bullet's result, and exactly, because a zero
        // inverse mass must leave the value as it was.
        if (c.lockedY) {
            EXPECT_EQ(a2.m_deltaLinearVelocity.y(), a.m_deltaLinearVelocity.y());
        }
        if (c.fixedB) {
            EXPECT_EQ(b2.m_deltaLinearVelocity.x(), b.m_deltaLinearVelocity.x());
            EXPECT_EQ(b2.m_deltaAngularVelocity.z(), b.m_deltaAngularVelocity.z());
        }
        // Exact equality is enough to tell that the clamp was taken, because clamping stores the
        // limit itself. Contact rows are never counted as atUpper, since their 1e30 bound stands
        // for no limit.
        if (r2.m_appliedImpulse == row.m_lowerLimit)
            ++atLower;
        else if (c.clamped && r2.m_appliedImpulse == row.m_upperLimit)
            ++atUpper;
        else
            ++between;
    }
    // The random rows reach every branch.
    EXPECT_GT(atLower, 20);
    EXPECT_GT(between, 20);
    // Only friction rows have an upper limit within reach; a contact row would leave this count at
    // zero.
    if (c.clamped) {
        EXPECT_GT(atUpper, 20);
    }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, SolverRows,
                         ::testing::Values(Case{"ContactRow", false, false, false},
                                           Case{"FrictionRow", true, false, false},
                                           Case{"ContactRowOnAFixedBody", false, true, false},
                                           Case{"FrictionRowOnAFixedBody", true, true, false},
                                           Case{"ContactRowWithALockedAxis", false, false, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::physics
