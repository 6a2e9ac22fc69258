// GJK on the cores of a cylinder or box pair: supports as Bullet's (so the answers agree), the
// closest feature of the simplex by Voronoi regions, Bullet's stopping gain.
#include "engine/physics/CoreDistance.h"

#include <cmath>

namespace bt::physics {
namespace {

constexpr double kRelError2 = 1e-6;  // Bullet's: stop once a step gains less than this
// Or once the distance found is within this of the true one (above it, never below): contacts
// need no finer, and on two curved rims the search creeps toward the last digits for many steps.
constexpr double kGap = 4e-5;     // 5e-5 with rounding
constexpr double kTouch2 = 1e-6;  // cores closer than 1e-3: Bullet's penetration solver
constexpr int kMaxSteps = 64;

btVector3 LocalSupport(const CoreShape& s, const btVector3& d) {
    if (s.kind == CoreShape::Kind::Box)
        return btVector3(d.x() >= 0 ? s.half.x() : -s.half.x(), d.y() >= 0 ? s.half.y() : -s.half.y(),
                         d.z() >= 0 ? s.half.z() : -s.half.z());
    // Bullet's cylinder: the radius is the first of the other two extents.
    const int u = s.up;
    const int x = u == 0 ? 1 : 0, z = u == 2 ? 1 : 2;
    const btScalar radius = s.half[x];
    const btScalar len = std::sqrt(d[x] * d[x] + d[z] * d[z]);
    btVector3 p;
    if (len != btScalar(0)) {
        const btScalar k = radius / len;
        p[x] = d[x] * k;
        p[z] = d[z] * k;
    } else {
        p[x] = radius;
        p[z] = 0;
    }
    p[u] = d[u] < 0 ? -s.half[u] : s.half[u];
    return p;
}

btVector3 Support(const CoreShape& s, const btVector3& d) { return s.pose(LocalSupport(s, d * s.pose.getBasis())); }

// The simplex is worked in doubles: its points come close together near the answer, and in floats
// the nearest feature of a nearly flat simplex is lost to rounding before the search settles.
struct D3 {
    double x = 0, y = 0, z = 0;
    D3() = default;
    D3(double x, double y, double z) : x(x), y(y), z(z) {}
    explicit D3(const btVector3& v) : x(v.x()), y(v.y()), z(v.z()) {}
    D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double k) const { return {x * k, y * k, z * k}; }
    D3& operator+=(const D3& o) { return *this = *this + o; }
    double dot(const D3& o) const { return x * o.x + y * o.y + z * o.z; }
    D3 cross(const D3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double length2() const { return dot(*this); }
    btVector3 Bt() const { return btVector3(btScalar(x), btScalar(y), btScalar(z)); }
};

// Up to three of a simplex's points (by index) and the weights of its point nearest the origin.
struct Feature {
    int which[3];
    double weight[3];
    int n;
};

// Points of the Minkowski difference a - b, with the support points they came from.
struct Simplex {
    D3 w[4], a[4], b[4];
    double l[4] = {0, 0, 0, 0};  // barycentric weights of the closest point
    int n = 0;

    // Keeps only the feature's points, in its order, with its weights.
    void Keep(const Feature& f) {
        D3 w2[3], a2[3], b2[3];
        for (int k = 0; k < f.n; ++k) {
            w2[k] = w[f.which[k]];
            a2[k] = a[f.which[k]];
            b2[k] = b[f.which[k]];
        }
        for (int k = 0; k < f.n; ++k) {
            w[k] = w2[k];
            a[k] = a2[k];
            b[k] = b2[k];
            l[k] = f.weight[k];
        }
        n = f.n;
    }
};

// The feature of triangle (i, j, k) nearest the origin, with weights.
Feature NearestOnTriangle(const Simplex& s, int i, int j, int k) {
    const D3 &a = s.w[i], &b = s.w[j], &c = s.w[k];
    const D3 ab = b - a, ac = c - a;
    const double d1 = -ab.dot(a), d2 = -ac.dot(a);
    if (d1 <= 0 && d2 <= 0) return {{i}, {1}, 1};
    const double d3 = -ab.dot(b), d4 = -ac.dot(b);
    if (d3 >= 0 && d4 <= d3) return {{j}, {1}, 1};
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const double t = d1 / (d1 - d3);
        return {{i, j}, {1 - t, t}, 2};
    }
    const double d5 = -ab.dot(c), d6 = -ac.dot(c);
    if (d6 >= 0 && d5 <= d6) return {{k}, {1}, 1};
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const double t = d2 / (d2 - d6);
        return {{i, k}, {1 - t, t}, 2};
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        const double t = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {{j, k}, {1 - t, t}, 2};
    }
    const double inv = 1 / (va + vb + vc);
    const double v = vb * inv, w = vc * inv;
    return {{i, j, k}, {1 - v - w, v, w}, 3};
}

// The feature's point: its points by its weights, in its order (as the simplex sums them once it
// keeps only the feature).
D3 PointOf(const Simplex& s, const Feature& f) {
    D3 p;
    for (int m = 0; m < f.n; ++m) p += s.w[f.which[m]] * f.weight[m];
    return p;
}

// The feature of the simplex (of two to four points: the search adds one to at least one)
// nearest the origin; false where the origin lies inside.
bool Nearest(const Simplex& s, Feature& out) {
    switch (s.n) {
        case 2: {
            const D3 ab = s.w[1] - s.w[0];
            const double len2 = ab.length2();
            const double t = len2 > 0 ? -s.w[0].dot(ab) / len2 : 0;
            if (t <= 0)
                out = {{0}, {1}, 1};
            else if (t >= 1)
                out = {{1}, {1}, 1};
            else
                out = {{0, 1}, {1 - t, t}, 2};
            return true;
        }
        case 3:
            out = NearestOnTriangle(s, 0, 1, 2);
            return true;
        default: {
            // Inside when on the fourth point's side of every face; else the nearest of the faces
            // by distance (the sign tests are unsure on a nearly flat simplex, the distances are
            // not). The first face is the last triangle, whose nearest point the new one must beat:
            // only the other three are candidates.
            static constexpr int kFaces[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
            out = {};
            double bestD2 = 1e300;
            bool outside = false;
            for (const auto& f : kFaces) {
                const D3 &a = s.w[f[0]], &b = s.w[f[1]], &c = s.w[f[2]], &d = s.w[f[3]];
                const D3 n = (b - a).cross(c - a);
                const double origin = -a.dot(n), other = (d - a).dot(n);
                outside = outside || origin * other < 0 || other == 0;
                if (f[3] == 3) continue;
                const Feature near = NearestOnTriangle(s, f[0], f[1], f[2]);
                const double d2 = PointOf(s, near).length2();
                if (d2 < bestD2) {
                    bestD2 = d2;
                    out = near;
                }
            }
            return outside;
        }
    }
}

}  // namespace

bool ReadCore(const btCollisionShape& shape, const btTransform& pose, CoreShape& out) {
    out.pose = pose;
    out.margin = shape.getMargin();
    switch (shape.getShapeType()) {
        case CYLINDER_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCylinderShape&>(shape);
            out.kind = CoreShape::Kind::Cylinder;
            out.half = c.getHalfExtentsWithoutMargin();
            out.up = c.getUpAxis();
            return true;
        }
        case BOX_SHAPE_PROXYTYPE:
            out.kind = CoreShape::Kind::Box;
            out.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
            return true;
        default:
            return false;
    }
}

CoreClosest ClosestCores(const CoreShape& a0, const CoreShape& b0, btScalar limit) {
    // About their midpoint, as Bullet does, for precision away from the origin.
    const btVector3 offset = (a0.pose.getOrigin() + b0.pose.getOrigin()) * btScalar(0.5);
    CoreShape a = a0, b = b0;
    a.pose.getOrigin() -= offset;
    b.pose.getOrigin() -= offset;
    CoreClosest out;
    btVector3 v = a.pose.getOrigin() - b.pose.getOrigin();
    if (!(v.length2() > btScalar(1e-12))) v.setValue(0, 1, 0);

    Simplex s;
    s.a[0] = D3(Support(a, -v));
    s.b[0] = D3(Support(b, v));
    s.w[0] = s.a[0] - s.b[0];
    s.l[0] = 1;
    s.n = 1;
    D3 vd = s.w[0];
    double dist2 = vd.length2();
    const double limit2 = double(limit) * limit;
    int step = 0;
    for (; step < kMaxSteps; ++step) {
        if (!(dist2 >= kTouch2) || !std::isfinite(dist2)) return out;
        v = vd.Bt();
        const D3 pa(Support(a, -v)), pb(Support(b, v));
        const D3 w = pa - pb;
        const double vw = vd.dot(w);
        if (vw > 0 && vw * vw > dist2 * limit2) {
            out.meet = CoreMeet::Apart;
            return out;
        }
        // The gain is the distance times its gap to the lower bound w gives along v.
        const double gain = dist2 - vw;
        if (gain <= dist2 * kRelError2 || gain * gain <= dist2 * (kGap * kGap)) break;
        s.w[s.n] = w;
        s.a[s.n] = pa;
        s.b[s.n] = pb;
        ++s.n;
        Feature f{};
        if (!Nearest(s, f)) return out;  // the origin is inside: the cores overlap
        const D3 next = PointOf(s, f);
        if (!(next.length2() < dist2)) {
            // No closer: rounding on a nearly flat simplex. The last one stands.
            --s.n;
            break;
        }
        s.Keep(f);
        const bool stalled = !(dist2 - next.length2() > 1e-12 * dist2);
        vd = next;
        dist2 = next.length2();
        if (stalled) break;
    }
    if (step == kMaxSteps || !(dist2 >= kTouch2) || !std::isfinite(dist2)) return out;
    D3 onA, onB;
    for (int i = 0; i < s.n; ++i) {
        onA += s.a[i] * s.l[i];
        onB += s.b[i] * s.l[i];
    }
    const btScalar distance = btScalar(std::sqrt(dist2));
    out.onA = onA.Bt() + offset;
    out.onB = onB.Bt() + offset;
    out.distance = distance;
    out.meet = distance > limit ? CoreMeet::Apart : CoreMeet::Near;
    return out;
}

}  // namespace bt::physics
