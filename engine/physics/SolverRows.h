// Row solvers for Bullet's sequential impulse solver, for the physics sources only. Debian's
// Bullet is built without its SIMD rows, and in a busy heap the contact and friction rows are most
// of the solver's time: these do the same work four lanes at a time.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace bt::physics {

// The impulse a contact row needs this iteration, kept at or above the row's lower limit.
btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
// The same between the row's lower and upper limits (friction rows).
btScalar SolveRowClamped(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

// Hands both to the solver.
void UseFastRows(btSequentialImpulseConstraintSolver& solver);

}  // namespace bt::physics
