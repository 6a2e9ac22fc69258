// Row solvers for Bullet's sequential impulse solver, for the physics sources only. Debian's
// Bullet is built without its SIMD rows, and in a busy heap the contact and friction rows are most
// of the solver's time: these do the same work four lanes at a time.
#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace bt::physics {

// The impulse a contact row needs this iteration, kept at or above the row's lower limit.
btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
// The same between the row's lower and upper limits (friction rows).
btScalar SolveRowClamped(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

// Bullet's solver with its iterations run on the rows above. Bullet's own iteration calls its
// scalar rows directly (its row hooks serve only SIMD builds), so the iteration is taken over
// where the world holds only contacts: every contact row, then every friction row, in Bullet's
// order. Joints, rolling friction and shuffled or interleaved orders go to Bullet's own.
class Solver final : public btSequentialImpulseConstraintSolver {
public:
    Solver() = default;
    // Other rows, two-sided on every row: for checking the iteration against Bullet's own with its
    // scalar rows, and the one-sided rows against the two-sided ones.
    Solver(btSingleConstraintRowSolver contact, btSingleConstraintRowSolver friction)
        : contact_(contact), friction_(friction), fast_(false) {}

    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debug) override;

    // As Bullet's, over the contact rows that have a penetration to recover (Bullet walks every
    // row each iteration, and in a heap few have one).
    void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                       btPersistentManifold** manifolds, int numManifolds,
                                                       btTypedConstraint** constraints, int numConstraints,
                                                       const btContactSolverInfo& info, btIDebugDraw* debug) override;

private:
    template <class Rows>
    btScalar Iterate(const Rows& rows);

    btSingleConstraintRowSolver contact_ = &SolveRowLowerLimit;
    btSingleConstraintRowSolver friction_ = &SolveRowClamped;
    bool fast_ = true;                       // the four-lane rows, one-sided where a body is fixed
    std::vector<unsigned char> fixed_;       // by solver body, for this group's iterations
    btAlignedObjectArray<int> penetrating_;  // kept for its capacity
};

}  // namespace bt::physics
