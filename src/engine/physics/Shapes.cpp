/*
 * Builds boxes, spheres and capsules in world space and answers containment, closest-point and
 * overlap questions about them. A box is a centre, three unit axes and half sizes; the round
 * shapes are a segment with a radius, so they share the segment code. Overlap tests compare the
 * axis-aligned bounds first and then pick an exact test by the kinds of the two shapes. Distances
 * are mostly compared squared, and shapes that just touch count as overlapping.
 */
#include "engine/physics/Shapes.hpp"

#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------- bounds

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    // Boxes meet on an axis when their centres are no further apart than their extents added
    // together: extents 1 and 2 still meet at distance 3.
    const Vec3 d = glm::abs(o.center - center);
    const Vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

void Bounds::Encapsulate(const Vec3& p) {
    *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p));
}

// ---------------------------------------------------------------- segments

namespace geometry {

Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment with almost no length is treated as the point a, which avoids dividing by zero
    // below.
    if (len2 <= 1e-12f) return a;
    // Clamping keeps the answer on the segment: from x = 0 to x = 4, a point at x = 6 gives 24 /
    // 16 = 1.5, cut to 1, the end b.
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

float SegmentSegmentSqr(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
    // Closest points of two segments (the classic clamped solution).
    const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float kEps = 1e-12f;
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) {
        const Vec3 d = p0 - q0;
        return glm::dot(d, d);
    }
    if (a <= kEps) {
        // The first segment is a point here, so s stays 0 and only the place on the second is
        // solved for.
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments the denominator vanishes and many pairs are equally close, so
            // s starts at 0 and the steps below settle t.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t falls outside the second segment it is fixed at the nearer end, and s must be
            // solved again for that end, or the distance could come out too large.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 d = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(d, d);
}

} // namespace geometry

namespace {

bool Within(float distSqr, float radius) {
    return distSqr <= radius * radius;
}

// A point in the box's own frame (along its axes, from its centre).
Vec3 ToBoxLocal(const Shape& box, const Vec3& p) {
    const Vec3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

float BoxPointSqr(const Shape& box, const Vec3& p) {
    const Vec3 l = ToBoxLocal(box, p);
    // Clamping gives the nearest point of the box, so a point inside yields 0. With half sizes of
    // 1, the local point (3, 0, 0) clamps to (1, 0, 0) and gives 4.
    const Vec3 c = glm::clamp(l, -box.half, box.half);
    const Vec3 d = l - c;
    return glm::dot(d, d);
}

// Whether the segment a-b comes within `radius` of the box. The distance to a
// convex set is convex along the segment, so a golden-section search finds its
// least value; 48 rounds narrow the parameter to well below a micrometre per
// metre. An end within reach answers at once (the search keeps both ends among
// its candidates, so the answer is the same).
bool BoxSegmentWithin(const Shape& box, const Vec3& a, const Vec3& b, float radius) {
    const Vec3 la = ToBoxLocal(box, a), lb = ToBoxLocal(box, b);
    auto f = [&](float t) {
        const Vec3 p = la + (lb - la) * t;
        const Vec3 d = p - glm::clamp(p, -box.half, box.half);
        return glm::dot(d, d);
    };
    const float atA = f(0), atB = f(1);
    if (Within(atA, radius)) return true;
    // If atA is NaN, the std::min at the end starts from it and returns NaN, which Within rejects.
    // The NaN test keeps this early answer in line with that result.
    if (!std::isnan(atA) && Within(atB, radius)) return true;
    constexpr float kGold = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - kGold * (hi - lo), x2 = lo + kGold * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 48; ++i) {
        // The least value lies on the side of the smaller sample, so the far part is dropped. The
        // golden ratio lets one sample be reused: from 0.382 and 0.618, hi becomes 0.618, x2
        // becomes 0.382 and only x1 = 0.236 is new.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGold * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGold * (hi - lo);
            f2 = f(x2);
        }
    }
    return Within(std::min({atA, atB, f1, f2}), radius);
}

// Separating-axis test of two oriented boxes; touching counts as overlap.
bool BoxBox(const Shape& a, const Shape& b) {
    float r[3][3], ar[3][3];
    constexpr float kEps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            // Near-parallel edges give a cross product close to zero, where rounding alone could
            // seem to separate the boxes. The small addition tips such cases towards overlap.
            ar[i][j] = std::abs(r[i][j]) + kEps;
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const float* ha = &a.half.x;
    const float* hb = &b.half.x;
    // The axes of a come first. Aligned boxes with half sizes of 1 are apart when their centres
    // are 2.5 away along x, since 2.5 exceeds 1 + 1.
    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2];
        if (std::abs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j];
        // The offset is held in a's frame, so it is projected onto b's axis through column j of r.
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + hb[j]) return false;
    }
    // The last nine axes are cross products of one edge direction from each box; they catch boxes
    // separated only edge to edge. Both sides of the comparison scale with the length of the cross
    // product, so it needs no normalising.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
            const float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            const float tt = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tt) > ra + rb) return false;
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- shapes

Shape Shape::LocalBox(const Transform& t, const Vec3& localCenter, const Vec3& size) {
    // Size (1, 2, 1) under scale (2, -1, 1) gives half sizes (1, 1, 0.5); the absolute value
    // removes the mirroring.
    return Box(t.TransformPoint(localCenter), t.Rotation(), size * 0.5f * glm::abs(t.LossyScale()));
}

const Shape& CachedLocalBox::Get(const Transform& t, const Vec3& localCenter, const Vec3& size) const {
    // One counter serves every cache, so two caches never get the same revision number from a
    // rebuild.
    static uint64_t lastRevision = 0;
    const uint64_t pose = t.PoseVersion();
    if (pose != _pose || localCenter != _center || size != _size) {
        _revision = ++lastRevision;
        _shape = Shape::LocalBox(t, localCenter, size);
        _bounds = _shape.GetBounds();
        _pose = pose;
        _center = localCenter;
        _size = size;
    }
    return _shape;
}

Shape Shape::Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    // The axes must have unit length, because ToBoxLocal and BoxBox read dot products with them
    // directly as distances.
    const Quat q = glm::normalize(rotation);
    s.axes[0] = q * math::kRight;
    s.axes[1] = q * math::kUp;
    s.axes[2] = q * math::kForward;
    // Half sizes must not be negative, since the clamps between -half and half need their limits
    // in order.
    s.half = glm::abs(halfExtents);
    return s;
}

Shape Shape::Sphere(const Vec3& center, float radius) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.center = s.p0 = s.p1 = center;
    s.radius = std::abs(radius);
    return s;
}

Shape Shape::Capsule(const Vec3& p0, const Vec3& p1, float radius) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.p0 = p0;
    s.p1 = p1;
    s.center = (p0 + p1) * 0.5f;
    s.radius = std::abs(radius);
    return s;
}

Bounds Shape::GetBounds() const {
    if (kind == ShapeKind::Box) {
        // Each axis adds its reach along x, y and z. A box with half sizes of 1 turned 45 degrees
        // about y reaches 0.707 + 0.707 = 1.414 along x and still 1 along y.
        const Vec3 e = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
        return {center, e};
    }
    const Vec3 r(radius);
    return Bounds::FromMinMax(glm::min(p0, p1) - r, glm::max(p0, p1) + r);
}

bool Shape::Contains(const Vec3& point) const {
    if (kind == ShapeKind::Box) return BoxPointSqr(*this, point) <= 0.0f;
    const Vec3 d = point - geometry::ClosestOnSegment(p0, p1, point);
    return Within(glm::dot(d, d), radius);
}

Vec3 Shape::ClosestPoint(const Vec3& point) const {
    if (kind == ShapeKind::Box) {
        const Vec3 l = glm::clamp(ToBoxLocal(*this, point), -half, half);
        return center + axes[0] * l.x + axes[1] * l.y + axes[2] * l.z;
    }
    const Vec3 c = geometry::ClosestOnSegment(p0, p1, point);
    const Vec3 d = point - c;
    const float len2 = glm::dot(d, d);
    // A point inside is its own closest point. Returning here also keeps the length in the
    // division below above zero.
    if (len2 <= radius * radius) return point;
    return c + d * (radius / std::sqrt(len2));
}

bool Overlaps(const Shape& a, const Shape& b) {
    if (!a.GetBounds().Intersects(b.GetBounds())) return false;
    const bool aBox = a.kind == ShapeKind::Box, bBox = b.kind == ShapeKind::Box;
    if (aBox && bBox) return BoxBox(a, b);
    if (aBox || bBox) {
        const Shape& box = aBox ? a : b;
        const Shape& round = aBox ? b : a;
        // A sphere needs only one point-to-box distance, so it skips the search along a segment.
        if (round.kind == ShapeKind::Sphere) return Within(BoxPointSqr(box, round.center), round.radius);
        return BoxSegmentWithin(box, round.p0, round.p1, round.radius);
    }
    // Spheres are capsules whose segment has no length.
    return Within(geometry::SegmentSegmentSqr(a.p0, a.p1, b.p0, b.p1), a.radius + b.radius);
}

} // namespace engine
