#pragma once
// What the world renderer draws in one frame, gathered from the `Look`
// components of every active object: one list of instances per shape (each
// list becomes one instanced draw) and the blob shadows under the looks that
// cast one. Nothing here touches OpenGL, so the gathering is tested headless.
#include <array>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Look.hpp"

namespace app::window {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

inline constexpr int kShapeCount = 6;

struct LookInstance {
    Mat4 model; // unit shape to world
    Vec4 color;
};

struct ShadowInstance {
    Vec4 placeRadiusAlpha; // x, z of the centre, radius, darkness
};

struct LookBatches {
    std::array<std::vector<LookInstance>, kShapeCount> shapes;
    std::vector<ShadowInstance> shadows;
    size_t Instances() const;
    void Clear();
};

// The model matrix of one look on its object: the object's placement, then
// the look's offset, then its size.
Mat4 LookModel(const engine::Look& look);
// Fills `out` (cleared first) from every enabled look of an active object.
void GatherLooks(engine::World& world, LookBatches& out);

// Triangles (three points each) of a unit shape centred on the origin: a
// box of side 1, a sphere, cylinder, capsule or cone of diameter 1 and
// height 1, and a plane of side 1 lying in y = 0.
std::vector<Vec3> ShapeTriangles(engine::LookShape shape);

} // namespace app::window
