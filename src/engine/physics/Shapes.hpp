#pragma once
// World-space shapes and the geometry the physics world runs on: axis-aligned
// bounds, oriented boxes, spheres and capsules, and the overlap test of any
// two of them. Colliders turn themselves into a Shape; queries build one.
//
//   Shape a = Shape::Box(centre, rotation, halfExtents);
//   Shape b = Shape::Capsule(p0, p1, radius);   // segment p0-p1, swept sphere
//   if (Overlaps(a, b)) ...                     // touching counts as overlap
#include <cstdint>

#include "engine/math/Math.hpp"

namespace engine {
class Transform;
}

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0}; // half size on each axis

    static Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vec3& p);
};

enum class ShapeKind : int { Box = 0, Sphere = 1, Capsule = 2 };

struct Shape {
    ShapeKind kind = ShapeKind::Sphere;
    // Box: centre, unit axes and half extents along them.
    Vec3 center{0};
    Vec3 axes[3] = {math::kRight, math::kUp, math::kForward};
    Vec3 half{0};
    // Sphere: centre and radius. Capsule: the segment p0-p1 and radius.
    Vec3 p0{0}, p1{0};
    float radius = 0;

    static Shape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    // A box of `size` around `localCenter` in a transform's space, in world space.
    static Shape LocalBox(const Transform& transform, const Vec3& localCenter, const Vec3& size);
    static Shape Sphere(const Vec3& center, float radius);
    static Shape Capsule(const Vec3& p0, const Vec3& p1, float radius);

    Bounds GetBounds() const;
    bool Contains(const Vec3& point) const;
    // The point of the shape nearest to `point` (the point itself when inside).
    Vec3 ClosestPoint(const Vec3& point) const;
};

bool Overlaps(const Shape& a, const Shape& b);

// Shape::LocalBox kept until the transform moves or the centre or size given
// changes: most boxes stand still, and their shape is read every fixed step.
class CachedLocalBox {
public:
    const Shape& Get(const Transform& transform, const Vec3& localCenter, const Vec3& size) const;
    // True when the kept shape was worked out from this pose version and the
    // very same centre and size (to the bit), so that Get would return it as
    // it stands; checked inline, since most boxes stand still.
    bool Holds(uint64_t poseVersion, const Vec3& localCenter, const Vec3& size) const {
        return poseVersion == _pose && math::SameBits(localCenter, _center) && math::SameBits(size, _size);
    }
    // The shape and the bounds the last Get returned.
    const Shape& CachedShape() const { return _shape; }
    const Bounds& CachedBounds() const { return _bounds; }
    // Changes whenever Get works the shape out anew (unique across boxes,
    // never 0), so that what was compared with the shape can be kept.
    uint64_t Revision() const { return _revision; }

private:
    mutable Shape _shape;
    mutable Bounds _bounds;
    mutable uint64_t _pose = 0; // no pose has version 0
    mutable uint64_t _revision = 0;
    mutable Vec3 _center{0}, _size{0};
};

namespace geometry {
// Nearest point of the segment a-b to p.
Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p);
// Squared distance between the segments p0-p1 and q0-q1.
float SegmentSegmentSqr(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1);
} // namespace geometry

} // namespace engine
