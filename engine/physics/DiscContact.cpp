// Closed-form contacts for disc pairs; anything outside the handled cases goes to Bullet's own
// convex algorithm on the same manifold. Geometry uses the full cylinder and box (implicit
// dimensions plus margin), which is the surface Bullet collides.
#include "engine/physics/DiscContact.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

#include "engine/physics/CoreDistance.h"

namespace bt::physics {
namespace {

// cos(kDiscParallelDegrees), spelled out so it is a compile-time constant.
constexpr btScalar kCosParallel = btScalar(0.99756405);
// Depth differences below this do not matter to the solver.
constexpr btScalar kDepthTol = btScalar(1e-4);
// Rim points sit at body-fixed directions so the manifold matches them from tick to tick (and
// warm-starts them); the exact deepest rim point replaces the nearest of them only when it is
// deeper than all of them by more than this.
constexpr btScalar kMissTol = btScalar(2e-3);
// Four points 90 degrees apart miss the deepest rim point by at most r * sin(tilt) * (1 - cos 45).
constexpr btScalar kSpread = btScalar(0.2929);

struct Disc {
    btVector3 c, axis, u, v;  // centre, axis, two body-fixed radial directions
    btScalar r = 0, h = 0;    // radius, half height
    btScalar m = 0;           // margin: the rims are rounded by it
};

struct Slab {
    btVector3 c;
    btVector3 axis[3];
    btVector3 e;  // half extents
};

btScalar Sq(btScalar x) { return x * x; }

// Half width of the disc's shadow on a line along unit n.
btScalar Extent(const Disc& d, const btVector3& n) {
    // The sine from the cross product keeps its precision for nearly parallel directions.
    return d.h * std::abs(d.axis.dot(n)) + d.r * d.axis.cross(n).length();
}

bool ReadDisc(const btCollisionShape& s, const btTransform& t, Disc& d) {
    const auto& cyl = static_cast<const btCylinderShape&>(s);
    const int up = cyl.getUpAxis();
    const btScalar margin = cyl.getMargin();  // as getHalfExtentsWithMargin, with one virtual call
    const btVector3 he = cyl.getHalfExtentsWithoutMargin() + btVector3(margin, margin, margin);
    const btScalar r1 = he[(up + 1) % 3], r2 = he[(up + 2) % 3];
    // Elliptic cylinders are not discs.
    if (!(r1 > 0) || !(he[up] > 0) || !(std::abs(r1 - r2) <= btScalar(1e-4) * r1)) return false;
    const btMatrix3x3& m = t.getBasis();
    d.c = t.getOrigin();
    d.axis = m.getColumn(up);
    d.u = m.getColumn((up + 1) % 3);
    d.v = m.getColumn((up + 2) % 3);
    d.r = r1;
    d.h = he[up];
    d.m = std::min(margin, std::min(r1, d.h));
    return std::isfinite(d.c.length2()) && std::isfinite(d.axis.length2());
}

bool ReadSlab(const btCollisionShape& s, const btTransform& t, Slab& b) {
    const auto& box = static_cast<const btBoxShape&>(s);
    b.c = t.getOrigin();
    for (int i = 0; i < 3; ++i) b.axis[i] = t.getBasis().getColumn(i);
    b.e = box.getHalfExtentsWithMargin();
    return std::isfinite(b.c.length2()) && b.e.x() > 0 && b.e.y() > 0 && b.e.z() > 0;
}

// Collects candidate points; only those within the breaking threshold are kept.
struct Builder {
    DiscContacts out;
    btScalar threshold;
    void Add(const btVector3& normal, const btVector3& pointOnB, btScalar depth) {
        if (!(depth <= threshold) || out.count == int(out.points.size())) return;
        out.points[std::size_t(out.count++)] = {normal, pointOnB, depth};
    }
};

// The same contacts with A and B exchanged.
void Swap(DiscContacts& c) {
    for (int i = 0; i < c.count; ++i) {
        DiscContactPoint& p = c.points[std::size_t(i)];
        p.pointOnB += p.normalOnB * p.depth;
        p.normalOnB = -p.normalOnB;
    }
}

// Four rim directions 90 degrees apart from body-fixed e1 (in the plane normal to axis); when
// `deepest` (a unit direction in that plane) reaches more than kMissTol deeper than all four, it
// replaces the nearest. depthOf maps a direction to its depth.
template <class DepthOf>
void RimDirections(const btVector3& e1, const btVector3& axis, const btVector3& deepest, bool hasDeepest,
                   DepthOf depthOf, btVector3 (&dirs)[4], btScalar (&depths)[4]) {
    const btVector3 e2 = axis.cross(e1);
    dirs[0] = e1;
    dirs[1] = e2;
    dirs[2] = -e1;
    dirs[3] = -e2;
    btScalar least = std::numeric_limits<btScalar>::max();
    for (int i = 0; i < 4; ++i) {
        depths[i] = depthOf(dirs[i]);
        least = std::min(least, depths[i]);
    }
    if (!hasDeepest) return;
    const btScalar d = depthOf(deepest);
    if (!(d < least - kMissTol)) return;
    int nearest = 0;
    for (int i = 1; i < 4; ++i)
        if (dirs[i].dot(deepest) > dirs[nearest].dot(deepest)) nearest = i;
    dirs[nearest] = deepest;
    depths[nearest] = d;
}

DiscContacts Result(DiscContactCase kind) {
    DiscContacts c;
    c.kind = kind;
    return c;
}

// Two facing disc faces: `ref`'s (outward normal n, toward `inc`) and the face of `inc` that faces
// it, in the ref face's frame.
struct FacingFaces {
    const Disc& ref;
    const Disc& inc;
    btVector3 n;
    btVector3 o;   // ref face centre
    btVector3 nI;  // inc axis, away from ref
    btVector3 fc;  // centre of the inc face that faces ref
    btScalar nn;
    btScalar cx, cy, dist;  // the inc face's centre in the ref face's plane
    btVector3 tilt;         // within the ref plane, the inc face is lowest along +tilt
    btScalar tiltLen;

    FacingFaces(const Disc& r, const Disc& i, const btVector3& normal) : ref(r), inc(i), n(normal) {
        o = ref.c + n * ref.h;
        nI = inc.axis * (inc.axis.dot(n) >= 0 ? 1.0f : -1.0f);
        fc = inc.c - nI * inc.h;
        nn = nI.dot(n);
        const btVector3 rel = fc - o;
        cx = rel.dot(ref.u), cy = rel.dot(ref.v);
        dist = std::sqrt(cx * cx + cy * cy);
        tilt = nI - n * nn;
        tiltLen = tilt.length();
    }
    // Height of the inc face's plane above a point x of the ref face's plane, along n.
    btScalar Height(const btVector3& x) const { return nI.dot(fc - x) / nn; }
    btVector3 At(btScalar x, btScalar y) const { return o + ref.u * x + ref.v * y; }
};

// The inc face lies wholly over the ref face: its own rim points, exact on the tilted face.
void IncOverRef(const FacingFaces& f, Builder& b) {
    const btVector3 w = f.n - f.nI * f.nn;  // within the inc face: the rim is lowest along -w
    const btScalar wl = w.length();
    btVector3 dirs[4];
    btScalar depths[4];
    RimDirections(
        f.inc.u, f.nI, wl > 0 ? -w / wl : f.inc.u, wl * f.inc.r * kSpread > kMissTol,
        [&](const btVector3& d) { return f.n.dot(f.fc + d * f.inc.r - f.o); }, dirs, depths);
    for (int i = 0; i < 4; ++i) b.Add(f.n, f.fc + dirs[i] * f.inc.r - f.n * depths[i], depths[i]);
}

// The ref face lies wholly under the inc face: the ref rim, heights from the inc plane.
void RefUnderInc(const FacingFaces& f, Builder& b) {
    btVector3 dirs[4];
    btScalar depths[4];
    RimDirections(
        f.ref.u, f.n, f.tiltLen > 0 ? f.tilt / f.tiltLen : f.ref.u, f.tiltLen * f.ref.r * kSpread > kMissTol,
        [&](const btVector3& d) { return f.Height(f.o + d * f.ref.r); }, dirs, depths);
    for (int i = 0; i < 4; ++i) b.Add(f.n, f.o + dirs[i] * f.ref.r, depths[i]);
}

// A tilted inc face may reach deepest inside an arc of the lens: that point replaces the nearest
// of the four when it is deeper than all of them.
void TakeDeepestInArc(const FacingFaces& f, btScalar (&q)[4][2], btScalar (&depths)[4], btScalar deepest) {
    const btScalar gx = f.tilt.dot(f.ref.u) / f.tiltLen, gy = f.tilt.dot(f.ref.v) / f.tiltLen;
    btScalar best[2] = {0, 0};
    btScalar bestDepth = std::numeric_limits<btScalar>::max();
    const btScalar cand[2][2] = {{f.ref.r * gx, f.ref.r * gy}, {f.cx + f.inc.r * gx, f.cy + f.inc.r * gy}};
    const bool inside[2] = {Sq(cand[0][0] - f.cx) + Sq(cand[0][1] - f.cy) <= f.inc.r * f.inc.r,
                            Sq(cand[1][0]) + Sq(cand[1][1]) <= f.ref.r * f.ref.r};
    for (int i = 0; i < 2; ++i) {
        if (!inside[i]) continue;
        const btScalar d = f.Height(f.At(cand[i][0], cand[i][1]));
        if (d < bestDepth) {
            bestDepth = d;
            best[0] = cand[i][0];
            best[1] = cand[i][1];
        }
    }
    if (!(bestDepth < deepest - kMissTol)) return;
    int nearest = 0;
    btScalar nearestD2 = std::numeric_limits<btScalar>::max();
    for (int i = 0; i < 4; ++i) {
        const btScalar d2 = Sq(q[i][0] - best[0]) + Sq(q[i][1] - best[1]);
        if (d2 < nearestD2) {
            nearestD2 = d2;
            nearest = i;
        }
    }
    q[nearest][0] = best[0];
    q[nearest][1] = best[1];
    depths[nearest] = bestDepth;
}

// A lens: both rim crossings and the middle of each arc, in the ref plane (the inc face's shadow
// is taken as a circle: off by at most r * (1 - cos tilt) sideways).
void Lens(const FacingFaces& f, Builder& b) {
    const Disc& ref = f.ref;
    const btScalar ux = f.cx / f.dist, uy = f.cy / f.dist;
    const btScalar a = (f.dist * f.dist + ref.r * ref.r - f.inc.r * f.inc.r) / (2 * f.dist);
    const btScalar side = std::sqrt(std::max(btScalar(0), ref.r * ref.r - a * a));
    btScalar q[4][2] = {{a * ux - side * uy, a * uy + side * ux},
                        {ref.r * ux, ref.r * uy},
                        {a * ux + side * uy, a * uy - side * ux},
                        {(f.dist - f.inc.r) * ux, (f.dist - f.inc.r) * uy}};
    btScalar depths[4];
    btScalar deepest = std::numeric_limits<btScalar>::max();
    for (int i = 0; i < 4; ++i) {
        depths[i] = f.Height(f.At(q[i][0], q[i][1]));
        deepest = std::min(deepest, depths[i]);
    }
    if (f.tiltLen * std::max(ref.r, f.inc.r) > kMissTol) TakeDeepestInArc(f, q, depths, deepest);
    for (int i = 0; i < 4; ++i) b.Add(f.n, f.At(q[i][0], q[i][1]), depths[i]);
}

// Face of `ref` (the one whose outward normal is n, pointing toward `inc`) against the facing face
// of `inc`. Points are reported with ref as B.
DiscContacts FaceOnFace(const Disc& ref, const Disc& inc, const btVector3& n, btScalar threshold) {
    Builder b{Result(DiscContactCase::FaceOnFace), threshold};
    const FacingFaces f(ref, inc, n);
    if (f.dist + inc.r <= ref.r)
        IncOverRef(f, b);
    else if (f.dist + ref.r <= inc.r)
        RefUnderInc(f, b);
    else
        Lens(f, b);
    return b.out;
}

// Discs side by side: B's rim wall against A's, at both ends of the height band they share. m is
// the unit direction from B's axis toward A, across B's axis.
DiscContacts RimOnRim(const Disc& A, const Disc& B, const btVector3& m, btScalar threshold) {
    Builder b{Result(DiscContactCase::RimOnRim), threshold};
    const btScalar cosAB = A.axis.dot(B.axis);
    const btScalar s0 = B.axis.dot(A.c - B.c);
    const btScalar halfA = A.h * std::abs(cosAB);
    const btScalar ends[2] = {std::max(-B.h, s0 - halfA), std::min(B.h, s0 + halfA)};
    for (btScalar z : ends) {
        const btVector3 pB = B.c + B.axis * z + m * B.r;
        const btScalar s = std::clamp((z - s0) / cosAB, -A.h, A.h);
        const btVector3 v = pB - (A.c + A.axis * s);
        const btScalar radial = (v - A.axis * v.dot(A.axis)).length();
        b.Add(m, pB, radial - A.r);
    }
    return b.out;
}

// Tilted disc R's rim on disc F's face (n: F's face normal toward R, gap: R's lowest point above
// that face): the lowest points of both rims and the lower rim across, against the face's plane.
// Only where every point that may touch lies well within the face, so that no rim meets F's rim
// and sliding R off F's edge is clearly longer than pushing it out along n.
DiscContacts RimOnFace(const Disc& R, const Disc& F, const btVector3& n, btScalar gap, btScalar threshold) {
    const btScalar minH = std::min(R.h, F.h);
    if (gap < -btScalar(0.5) * minH) return Result(DiscContactCase::Fallback);
    const btVector3 aN = R.axis * (R.axis.dot(n) >= 0 ? 1.0f : -1.0f);  // R's axis, away from the face
    const btVector3 w = n - aN * n.dot(aN);
    const btScalar wl = w.length();  // the pair is not parallel: at least the sine of the parallel limit
    const btVector3 e1 = -w / wl;
    const btVector3 e2 = aN.cross(e1);
    // The rims are rounded: a rim point nearest the face is the inner rim's point plus the margin
    // toward the face.
    const btScalar r = R.r - R.m;
    const btVector3 lower = R.c - aN * (R.h - R.m) - n * R.m, upper = R.c + aN * (R.h - R.m) - n * R.m;
    const btScalar plane = n.dot(F.c) + F.h;
    const btScalar edge = F.r - std::max(btScalar(0.5) * minH, -4 * gap);
    auto onFace = [&](const btVector3& p, btScalar depth) { return p - n * depth; };
    auto within = [&](const btVector3& q) {
        const btVector3 out = q - F.c;
        return (out - F.axis * out.dot(F.axis)).length2() <= edge * edge;
    };
    // Both rims every 45 degrees from the lowest point: whatever may touch must lie within the face.
    constexpr btScalar kHalf = btScalar(0.70710678);
    const btVector3 dirs[8] = {
        e1, e2, -e1, -e2, (e1 + e2) * kHalf, (e1 - e2) * kHalf, (-e1 + e2) * kHalf, (-e1 - e2) * kHalf};
    for (const btVector3& rim : {lower, upper}) {
        for (const btVector3& dir : dirs) {
            const btVector3 p = rim + dir * r;
            const btScalar depth = n.dot(p) - plane;
            if (depth <= threshold && !within(onFace(p, depth))) return Result(DiscContactCase::Fallback);
        }
    }
    Builder b{Result(DiscContactCase::RimOnFace), threshold};
    for (const btVector3& p : {lower + e1 * r, upper + e1 * r, lower + e2 * r, lower - e2 * r}) {
        const btScalar depth = n.dot(p) - plane;
        b.Add(n, onFace(p, depth), depth);
    }
    return b.out;
}

DiscContacts CylinderCylinder(const Disc& A, const Disc& B, btScalar threshold) {
    const btVector3 d = A.c - B.c;
    const btScalar reach = std::sqrt(A.r * A.r + A.h * A.h) + std::sqrt(B.r * B.r + B.h * B.h) + threshold;
    if (d.length2() > reach * reach) return Result(DiscContactCase::Apart);
    if (std::abs(A.axis.dot(B.axis)) < kCosParallel) {
        // Tilted pairs go to GJK, but most of those whose spheres meet are still apart along one
        // of the axes that separate two discs most often: either face normal or the line between
        // their centres.
        const btScalar len = d.length();
        const btVector3 line = d / std::max(len, btScalar(1e-6));
        const btScalar gapLine = len - Extent(A, line) - Extent(B, line);
        const btScalar gapA = std::abs(A.axis.dot(d)) - A.h - Extent(B, A.axis);
        const btScalar gapB = std::abs(B.axis.dot(d)) - B.h - Extent(A, B.axis);
        if (std::max({gapLine, gapA, gapB}) > threshold) return Result(DiscContactCase::Apart);
        // One rim on the other's face, judged on the face the pair overlaps least along.
        if (gapB >= gapA) return RimOnFace(A, B, B.axis * (B.axis.dot(d) >= 0 ? 1.0f : -1.0f), gapB, threshold);
        DiscContacts c = RimOnFace(B, A, A.axis * (A.axis.dot(d) >= 0 ? -1.0f : 1.0f), gapA, threshold);
        Swap(c);
        return c;
    }

    // Separating-axis gaps along each face normal and across B's axis.
    const btVector3 nB = B.axis * (B.axis.dot(d) >= 0 ? 1.0f : -1.0f);  // from B toward A
    const btVector3 nA = A.axis * (A.axis.dot(d) >= 0 ? -1.0f : 1.0f);  // from A toward B
    const btScalar gapB = nB.dot(d) - B.h - Extent(A, nB);
    const btScalar gapA = -nA.dot(d) - A.h - Extent(B, nA);
    btVector3 lateral = d - B.axis * d.dot(B.axis);
    const btScalar lateralLen = lateral.length();
    btScalar gapSide = -(A.r + B.r);
    btVector3 m(0, 0, 0);
    if (lateralLen > btScalar(1e-6)) {
        m = lateral / lateralLen;
        gapSide = lateralLen - B.r - Extent(A, m);
    }
    const btScalar gapFace = std::max(gapA, gapB);
    if (std::max(gapFace, gapSide) > threshold) return Result(DiscContactCase::Apart);

    // A mode is trusted only when the other direction overlaps clearly more: otherwise the
    // contact is edge on edge, or deep enough that the least-penetration choice is unclear.
    const btScalar minH = std::min(A.h, B.h);
    const btScalar minWidth = btScalar(0.5) * minH;
    if (gapFace >= gapSide) {
        if (gapFace < -minWidth || -gapSide < std::max(minWidth, -3 * gapFace))
            return Result(DiscContactCase::Fallback);
        if (gapB >= gapA) return FaceOnFace(B, A, nB, threshold);
        DiscContacts c = FaceOnFace(A, B, nA, threshold);
        Swap(c);
        return c;
    }
    if (gapSide < -minWidth || -gapFace < std::max(minWidth, -3 * gapSide)) return Result(DiscContactCase::Fallback);
    return RimOnRim(A, B, m, threshold);
}

DiscContacts CylinderBox(const Disc& A, const Slab& B, btScalar threshold) {
    const btVector3 d = A.c - B.c;
    const btScalar reach = B.e.length() + std::sqrt(A.r * A.r + A.h * A.h) + threshold;
    if (d.length2() > reach * reach) return Result(DiscContactCase::Apart);

    btScalar p[3], rho[3], gap[3];
    int best = 0;
    for (int i = 0; i < 3; ++i) {
        p[i] = B.axis[i].dot(d);
        rho[i] = Extent(A, B.axis[i]);
        gap[i] = std::abs(p[i]) - B.e[i] - rho[i];
        if (gap[i] > gap[best]) best = i;
    }
    btScalar boxAlongAxis = 0;
    for (int i = 0; i < 3; ++i) boxAlongAxis += B.e[i] * std::abs(A.axis.dot(B.axis[i]));
    const btScalar gapAxis = std::abs(A.axis.dot(d)) - A.h - boxAlongAxis;
    if (std::max(gap[best], gapAxis) > threshold) return Result(DiscContactCase::Apart);
    // The disc's face against a box edge or corner, or pressed in too deep to be sure which face.
    if (gapAxis > gap[best] + kDepthTol || gap[best] < -btScalar(0.5) * std::min(A.h, A.r))
        return Result(DiscContactCase::Fallback);
    // Where the disc's shadow lies on the face, so do its points. A disc lying on the face may tip
    // over the edge its shadow crosses: Bullet answers. One standing against the face (a disc
    // lying on a floor against the foot of a wall) keeps these points if they lie on it.
    bool shadowOnFace = true;
    for (int i = 0; i < 3; ++i)
        if (i != best && std::abs(p[i]) + rho[i] > B.e[i]) shadowOnFace = false;

    const btVector3 n = B.axis[best] * (p[best] >= 0 ? 1.0f : -1.0f);
    const btScalar plane = n.dot(B.c) + B.e[best];
    const btScalar s = A.axis.dot(n);
    const btVector3 aN = A.axis * (s >= 0 ? 1.0f : -1.0f);  // disc axis, away from the face
    const btVector3 lower = A.c - aN * A.h, upper = A.c + aN * A.h;
    const btVector3 w = n - aN * n.dot(aN);  // within the disc's faces: the rim is lowest along -w
    const btScalar wl = w.length();
    const DiscContactCase kind =
        std::abs(s) >= btScalar(0.70710678) ? DiscContactCase::FaceOnBox : DiscContactCase::RimOnBox;
    if (!shadowOnFace && kind == DiscContactCase::FaceOnBox) return Result(DiscContactCase::Fallback);
    Builder b{Result(kind), threshold};
    auto depthAt = [&](const btVector3& p) { return n.dot(p) - plane; };
    if (wl < btScalar(0.25)) {
        // Lying within about 15 degrees of the face: the lower rim at body-fixed directions.
        btVector3 dirs[4];
        btScalar depths[4];
        RimDirections(
            A.u, aN, wl > 0 ? -w / wl : A.u, wl * A.r * kSpread > kMissTol,
            [&](const btVector3& d) { return depthAt(lower + d * A.r); }, dirs, depths);
        for (int i = 0; i < 4; ++i) b.Add(n, lower + dirs[i] * A.r - n * depths[i], depths[i]);
    } else {
        // Tilted further or standing: the tilt direction is well defined. The lowest points of
        // both rims and the lower rim across.
        const btVector3 e1 = -w / wl;
        const btVector3 e2 = aN.cross(e1);
        const btVector3 cand[4] = {lower + e1 * A.r, upper + e1 * A.r, lower + e2 * A.r, lower - e2 * A.r};
        for (const btVector3& q : cand) {
            const btScalar depth = depthAt(q);
            b.Add(n, q - n * depth, depth);
        }
    }
    if (shadowOnFace) return b.out;
    // A point past the face's edge by more than the disc's rounding means the edge holds the disc:
    // Bullet answers. Within it, the face's own rounding makes the difference.
    for (int k = 0; k < b.out.count; ++k) {
        const btVector3 q = b.out.points[std::size_t(k)].pointOnB - B.c;
        for (int i = 0; i < 3; ++i)
            if (i != best && std::abs(B.axis[i].dot(q)) > B.e[i] + A.m) return Result(DiscContactCase::Fallback);
    }
    return b.out;
}

// Runs the disc contact when it applies and Bullet's convex algorithm (with the same solver as
// Bullet's default configuration) when it does not, on one manifold.
class DiscContactAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    DiscContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                         const btCollisionObjectWrapper* w1, bool swapped, btConvexPenetrationDepthSolver* solver)
        : btActivatingCollisionAlgorithm(ci, w0, w1), manifold_(ci.m_manifold), solver_(solver), swapped_(swapped) {}

    ~DiscContactAlgorithm() override { Release(); }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        const btCollisionShape& s0 = *w0->getCollisionShape();
        const btCollisionShape& s1 = *w1->getCollisionShape();
        const btScalar threshold = Threshold(s0, s1);
        DiscContacts c;
        if (swapped_) {
            c = ComputeDiscContacts(s1, w1->getWorldTransform(), s0, w0->getWorldTransform(), threshold);
            Swap(c);
        } else {
            c = ComputeDiscContacts(s0, w0->getWorldTransform(), s1, w1->getWorldTransform(), threshold);
        }
        // Most pairs whose boxes overlap in a heap are apart: they get no manifold, so the islands,
        // the solver and the contact walks never see them.
        if (c.kind == DiscContactCase::Apart && (!manifold_ || (ownManifold_ && manifold_->getNumContacts() == 0))) {
            Release();
            return;
        }
        EnsureManifold(w0->getCollisionObject(), w1->getCollisionObject());
        out->setPersistentManifold(manifold_);
        if (c.kind == DiscContactCase::Fallback) {
            if (!Closest(w0, w1, threshold, out)) Fallback(w0, w1)->processCollision(w0, w1, info, out);
        } else {
            for (int i = 0; i < c.count; ++i) {
                const DiscContactPoint& p = c.points[std::size_t(i)];
                out->addContactPoint(p.normalOnB, p.pointOnB, p.depth);
            }
        }
        if (ownManifold_) out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject* b0, btCollisionObject* b1, const btDispatcherInfo& info,
                                   btManifoldResult* out) override {
        EnsureManifold(b0, b1);
        return Fallback(nullptr, nullptr)->calculateTimeOfImpact(b0, b1, info, out);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

private:
    void EnsureManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
        if (manifold_) return;
        manifold_ = m_dispatcher->getNewManifold(b0, b1);
        ownManifold_ = true;
        thresholdOf_ = nullptr;
    }

    // Bullet's convex answer (the closest points of the cores, pushed out by the margins) from our
    // own GJK. False where the cores touch or overlap: Bullet's algorithm and its penetration solver
    // answer.
    bool Closest(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, btScalar threshold,
                 btManifoldResult* out) {
        CoreShape a, b;
        if (!ReadCore(*w0->getCollisionShape(), w0->getWorldTransform(), a) ||
            !ReadCore(*w1->getCollisionShape(), w1->getWorldTransform(), b))
            return false;
        const btScalar margins = a.margin + b.margin;
        const CoreClosest c = ClosestCores(a, b, margins + threshold);
        if (c.meet == CoreMeet::Unsettled) return false;
        if (c.meet == CoreMeet::Near) {
            const btVector3 n = (c.onA - c.onB) / c.distance;
            const btScalar depth = c.distance - margins;
            if (depth <= threshold) out->addContactPoint(n, c.onB + n * b.margin, depth);
        }
        return true;
    }

    // Drops the fallback (which points at the manifold) and the manifold, when it is ours.
    void Release() {
        if (fallback_) {
            fallback_->~btConvexConvexAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(fallback_);
            fallback_ = nullptr;
        }
        if (ownManifold_ && manifold_) {
            m_dispatcher->releaseManifold(manifold_);
            manifold_ = nullptr;
        }
    }

    // The breaking threshold a new manifold of the pair gets, worked out once per pair of shapes:
    // each shape's costs a bounding-sphere query.
    btScalar Threshold(const btCollisionShape& s0, const btCollisionShape& s1) {
        if (&s0 != shape0_ || &s1 != shape1_) {
            shape0_ = &s0;
            shape1_ = &s1;
            const bool relative = static_cast<const btCollisionDispatcher*>(m_dispatcher)->getDispatcherFlags() &
                                  btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD;
            threshold_ = relative ? std::min(s0.getContactBreakingThreshold(gContactBreakingThreshold),
                                             s1.getContactBreakingThreshold(gContactBreakingThreshold))
                                  : gContactBreakingThreshold;
        }
        if (!manifold_) return threshold_;
        if (manifold_ != thresholdOf_) {  // a manifold keeps the threshold it was made with
            thresholdOf_ = manifold_;
            manifoldThreshold_ = manifold_->getContactBreakingThreshold();
        }
        return manifoldThreshold_;
    }

    // Made on first need: most disc pairs never fall back. The wrappers only pass through to
    // Bullet's base class, which ignores them.
    btConvexConvexAlgorithm* Fallback(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1) {
        if (!fallback_) {
            btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
            ci.m_manifold = manifold_;
            void* mem = m_dispatcher->allocateCollisionAlgorithm(int(sizeof(btConvexConvexAlgorithm)));
            // Bullet's default configuration: no perturbation, three points before it would.
            fallback_ = new (mem) btConvexConvexAlgorithm(manifold_, ci, w0, w1, solver_, 0, 3);
        }
        return fallback_;
    }

    btPersistentManifold* manifold_;
    btConvexPenetrationDepthSolver* solver_;
    btConvexConvexAlgorithm* fallback_ = nullptr;
    const btCollisionShape* shape0_ = nullptr;
    const btCollisionShape* shape1_ = nullptr;
    btScalar threshold_ = 0;
    const btPersistentManifold* thresholdOf_ = nullptr;
    btScalar manifoldThreshold_ = 0;
    bool ownManifold_ = false;
    bool swapped_;
};

struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    CreateFunc(bool swapped, btConvexPenetrationDepthSolver* solver) : solver(solver) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(int(sizeof(DiscContactAlgorithm)));
        return new (mem) DiscContactAlgorithm(ci, w0, w1, m_swapped, solver);
    }
    btConvexPenetrationDepthSolver* solver;
};

struct Registry {
    btGjkEpaPenetrationDepthSolver solver;
    CreateFunc straight{false, &solver};
    CreateFunc mirrored{true, &solver};
};

Registry& Funcs() {
    static Registry registry;
    return registry;
}

}  // namespace

DiscContacts ComputeDiscContacts(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                                 const btTransform& tb, btScalar breakingThreshold) {
    const int typeA = a.getShapeType(), typeB = b.getShapeType();
    Disc da, db;
    Slab box;
    if (typeA == CYLINDER_SHAPE_PROXYTYPE && typeB == CYLINDER_SHAPE_PROXYTYPE) {
        if (!ReadDisc(a, ta, da) || !ReadDisc(b, tb, db)) return {};
        return CylinderCylinder(da, db, breakingThreshold);
    }
    if (typeA == CYLINDER_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE) {
        if (!ReadDisc(a, ta, da) || !ReadSlab(b, tb, box)) return {};
        return CylinderBox(da, box, breakingThreshold);
    }
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == CYLINDER_SHAPE_PROXYTYPE) {
        if (!ReadSlab(a, ta, box) || !ReadDisc(b, tb, db)) return {};
        DiscContacts c = CylinderBox(db, box, breakingThreshold);
        Swap(c);
        return c;
    }
    return {};
}

void RegisterDiscContacts(btCollisionDispatcher& dispatcher) {
    Registry& r = Funcs();
    dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE, &r.straight);
    dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &r.straight);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE, &r.mirrored);
}

}  // namespace bt::physics
