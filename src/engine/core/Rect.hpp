#pragma once
// An axis-aligned rectangle: position (its minimum corner) and size. Screen
// rectangles are in pixels with the origin at the bottom-left corner and y up;
// texture rectangles (RawImage::UvRect) are in texture coordinates 0..1.
// Documents write a rectangle as [x, y, width, height].
#include <algorithm>

#include "engine/core/Registry.hpp"
#include "engine/math/Math.hpp"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vec2 Position() const { return {x, y}; }
    void SetPosition(Vec2 p) {
        x = p.x;
        y = p.y;
    }
    Vec2 Size() const { return {width, height}; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Minimum and maximum included, so that a point on the border is inside.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    // The overlap of two rectangles; an empty rectangle (zero size) when they do not meet.
    Rect Intersect(const Rect& o) const {
        const Vec2 lo = glm::max(Min(), o.Min());
        const Vec2 hi = glm::max(lo, glm::min(Max(), o.Max()));
        return FromMinMax(lo, hi);
    }
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

template <> struct FieldCodec<Rect> {
    static void Read(const Json& j, Rect& out, ReadContext& ctx) { ReadVector(j, &out.x, 4, ctx); }
};

} // namespace engine
