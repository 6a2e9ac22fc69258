#include "engine/physics/SolverRows.h"

#include <vector>

#include <emmintrin.h>

namespace bt::physics {
namespace {

// Bullet keeps vectors as four floats (aligned to 16 only on some platforms; not on this one), and
// the fourth is not kept clean, so it is masked.
inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }
inline void Store(btVector3& v, __m128 x) { _mm_storeu_ps(v.m_floats, x); }

inline __m128 XyzMask() {
    const __m128i m = _mm_set_epi32(0, -1, -1, -1);
    return _mm_castsi128_ps(m);
}

inline float SumXyz(__m128 v) {
    const __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(v, y), z));
}

// One side's share of a row's velocity error, lane by lane: its velocity changes so far along the
// row's normal and turning arm.
inline __m128 SideTerms(const btVector3& normal, const btVector3& arm, const btSolverBody& s) {
    return _mm_add_ps(_mm_mul_ps(Load(normal), Load(s.m_deltaLinearVelocity)),
                      _mm_mul_ps(Load(arm), Load(s.m_deltaAngularVelocity)));
}

// The row's velocity error against both bodies' velocity changes so far.
inline float RelativeVelocity(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
    return SumXyz(_mm_add_ps(SideTerms(c.m_contactNormal1, c.m_relpos1CrossNormal, a),
                             SideTerms(c.m_contactNormal2, c.m_relpos2CrossNormal, b)));
}

// As btSolverBody::internalApplyImpulse: a fixed body (no original) takes nothing.
inline void Apply(btSolverBody& s, const btVector3& normal, const btVector3& angular, float impulse) {
    if (!s.m_originalBody) return;
    const __m128 mask = XyzMask();
    const __m128 j = _mm_set1_ps(impulse);
    const __m128 linear =
        _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(s.m_invMass)), j), Load(s.m_linearFactor));
    const __m128 turn = _mm_mul_ps(Load(angular), _mm_mul_ps(j, Load(s.m_angularFactor)));
    Store(s.m_deltaLinearVelocity, _mm_add_ps(Load(s.m_deltaLinearVelocity), _mm_and_ps(linear, mask)));
    Store(s.m_deltaAngularVelocity, _mm_add_ps(Load(s.m_deltaAngularVelocity), _mm_and_ps(turn, mask)));
}

// The same where one side never moves: its terms are zeros, which add nothing to the sum.
inline float RelativeVelocityOfA(const btSolverBody& a, const btSolverConstraint& c) {
    return SumXyz(SideTerms(c.m_contactNormal1, c.m_relpos1CrossNormal, a));
}
inline float RelativeVelocityOfB(const btSolverBody& b, const btSolverConstraint& c) {
    return SumXyz(SideTerms(c.m_contactNormal2, c.m_relpos2CrossNormal, b));
}

// Which of a row's sides moves: a fixed side (a static or kinematic body) takes no impulse, so
// its velocity changes stay zero.
enum class Sides { Both, OnlyA, OnlyB };

// The impulse the row needs given its velocity error, kept at or above its lower limit and, for
// a friction row, at or below its upper one; applied to the moving sides.
template <bool kUpperLimit, Sides kSides>
btScalar SolveRowWith(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    const float velocity = kSides == Sides::Both    ? RelativeVelocity(a, b, c)
                           : kSides == Sides::OnlyA ? RelativeVelocityOfA(a, c)
                                                    : RelativeVelocityOfB(b, c);
    btScalar delta = c.m_rhs - c.m_appliedImpulse * c.m_cfm - velocity * c.m_jacDiagABInv;
    const btScalar sum = c.m_appliedImpulse + delta;
    if (sum < c.m_lowerLimit) {
        delta = c.m_lowerLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (kUpperLimit && sum > c.m_upperLimit) {
        delta = c.m_upperLimit - c.m_appliedImpulse;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    if (kSides != Sides::OnlyB) Apply(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    if (kSides != Sides::OnlyA) Apply(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    return delta * (btScalar(1) / c.m_jacDiagABInv);
}

}  // namespace

btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return SolveRowWith<false, Sides::Both>(a, b, c);
}

btScalar SolveRowClamped(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return SolveRowWith<true, Sides::Both>(a, b, c);
}

namespace {

// The four-lane rows, one-sided against a fixed body (many of a heap's rows are against the floor).
struct FastRows {
    const std::vector<unsigned char>& fixed;  // by solver body
    template <bool kUpperLimit>
    btScalar Row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) const {
        if (fixed[std::size_t(c.m_solverBodyIdB)]) return SolveRowWith<kUpperLimit, Sides::OnlyA>(a, b, c);
        if (fixed[std::size_t(c.m_solverBodyIdA)]) return SolveRowWith<kUpperLimit, Sides::OnlyB>(a, b, c);
        return SolveRowWith<kUpperLimit, Sides::Both>(a, b, c);
    }
    btScalar Contact(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) const {
        return Row<false>(a, b, c);
    }
    btScalar Friction(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) const {
        return Row<true>(a, b, c);
    }
};

struct GivenRows {
    btSingleConstraintRowSolver contact, friction;
    btScalar Contact(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) const { return contact(a, b, c); }
    btScalar Friction(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) const { return friction(a, b, c); }
};

// A body no impulse can move: none behind it, or one without inverse mass or inertia.
bool Fixed(const btSolverBody& s) {
    if (!s.m_originalBody) return true;
    if (!s.m_invMass.isZero()) return false;
    const btMatrix3x3& inertia = s.m_originalBody->getInvInertiaTensorWorld();
    return inertia[0].isZero() && inertia[1].isZero() && inertia[2].isZero();
}

}  // namespace

btScalar Solver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                      btPersistentManifold** manifolds, int numManifolds,
                                      btTypedConstraint** constraints, int numConstraints,
                                      const btContactSolverInfo& info, btIDebugDraw* debug) {
    const bool ownOrder =
        !(info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS));
    if (numConstraints > 0 || m_tmpSolverNonContactConstraintPool.size() > 0 ||
        m_tmpSolverContactRollingFrictionConstraintPool.size() > 0 || !ownOrder)
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debug);
    // Bullet runs the contact rows for the given iterations only (more are for joints).
    if (iteration >= info.m_numIterations) return 0;
    if (!fast_) return Iterate(GivenRows{contact_, friction_});
    if (iteration == 0 || fixed_.size() != std::size_t(m_tmpSolverBodyPool.size())) {
        // The bodies stay the same through a group's iterations.
        fixed_.resize(std::size_t(m_tmpSolverBodyPool.size()));
        for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) fixed_[std::size_t(i)] = Fixed(m_tmpSolverBodyPool[i]);
    }
    return Iterate(FastRows{fixed_});
}

void Solver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject**, int, btPersistentManifold**, int,
                                                           btTypedConstraint**, int, const btContactSolverInfo& info,
                                                           btIDebugDraw*) {
    if (!info.m_splitImpulse) return;
    // A row without a penetration to recover neither moves its bodies nor adds to the residual.
    penetrating_.resize(0);
    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int j = 0; j < contacts; ++j)
        if (m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]].m_rhsPenetration != btScalar(0))
            penetrating_.push_back(m_orderTmpConstraintPool[j]);
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
        btScalar residual = 0;
        for (int j = 0; j < penetrating_.size(); ++j) {
            const btSolverConstraint& c = m_tmpSolverContactConstraintPool[penetrating_[j]];
            const btScalar r = resolveSplitPenetrationImpulse(m_tmpSolverBodyPool[c.m_solverBodyIdA],
                                                              m_tmpSolverBodyPool[c.m_solverBodyIdB], c);
            residual = btMax(residual, r * r);
        }
        if (residual <= info.m_leastSquaresResidualThreshold) break;
    }
}

template <class Rows>
btScalar Solver::Iterate(const Rows& rows) {
    btScalar residual = 0;
    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int j = 0; j < contacts; ++j) {
        const btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
        const btScalar r =
            rows.Contact(m_tmpSolverBodyPool[c.m_solverBodyIdA], m_tmpSolverBodyPool[c.m_solverBodyIdB], c);
        residual = btMax(residual, r * r);
    }
    // Friction holds up to its coefficient times the contact's impulse this iteration.
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    for (int j = 0; j < frictions; ++j) {
        btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        const btScalar total = m_tmpSolverContactConstraintPool[f.m_frictionIndex].m_appliedImpulse;
        if (!(total > btScalar(0))) continue;
        f.m_lowerLimit = -(f.m_friction * total);
        f.m_upperLimit = f.m_friction * total;
        const btScalar r =
            rows.Friction(m_tmpSolverBodyPool[f.m_solverBodyIdA], m_tmpSolverBodyPool[f.m_solverBodyIdB], f);
        residual = btMax(residual, r * r);
    }
    return residual;
}

}  // namespace bt::physics
