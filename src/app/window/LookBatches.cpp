/*
 * Collects what is drawn in one frame as plain data and builds the unit meshes that the instances
 * place. GatherLooks turns each active look into a matrix and colour in its shape's list and, if
 * it casts a shadow, into a shadow entry. ShapeTriangles makes the meshes, the round ones by
 * turning a profile about the y axis in Lathe.
 */
#include "app/window/LookBatches.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"

namespace app::window {
using engine::LookShape;
namespace {

constexpr float kTau = 6.28318530718f;

void Quad(std::vector<Vec3>& t, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // The corners must go round the edge in order, since the two triangles share the diagonal from
    // a to c.
    t.insert(t.end(), {a, b, c, a, c, d});
}

std::vector<Vec3> Box() {
    std::vector<Vec3> t;
    const float h = 0.5f;
    Vec3 p[8];
    // Bit 0 of i picks the x side, bit 1 the y side and bit 2 the z side, so p[5] is (0.5, -0.5,
    // 0.5). The six faces below all wind clockwise seen from outside.
    for (int i = 0; i < 8; ++i)
        p[i] = {(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h};
    Quad(t, p[0], p[1], p[3], p[2]); // -z
    Quad(t, p[4], p[6], p[7], p[5]); // +z
    Quad(t, p[0], p[4], p[5], p[1]); // -y
    Quad(t, p[2], p[3], p[7], p[6]); // +y
    Quad(t, p[0], p[2], p[6], p[4]); // -x
    Quad(t, p[1], p[5], p[7], p[3]); // +x
    return t;
}

// A solid of revolution about y from a profile of (radius, y) points, bottom
// to top; the ends are closed when their radius is above 0.
std::vector<Vec3> Lathe(const std::vector<Vec2>& profile, int segments) {
    std::vector<Vec3> t;
    auto at = [&](Vec2 ry, int s) {
        // The remainder sends the last step back to angle 0, so the seam closes on exactly the
        // same points.
        const float a = kTau * static_cast<float>(s % segments) / static_cast<float>(segments);
        return Vec3(ry.x * std::cos(a), ry.y, ry.x * std::sin(a));
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            Vec3 a = at(profile[i], s), b = at(profile[i], s + 1);
            Vec3 c = at(profile[i + 1], s + 1), d = at(profile[i + 1], s);
            // A ring of radius 0 is a single point, and a triangle with two corners there would
            // have no area. With 16 segments a cone thus gets 16 side triangles and a cylinder 32.
            if (profile[i].x > 0) t.insert(t.end(), {a, b, c});
            if (profile[i + 1].x > 0) t.insert(t.end(), {a, c, d});
        }
    for (const Vec2 end : {profile.front(), profile.back()}) {
        if (end.x <= 0) continue;
        for (int s = 0; s < segments; ++s)
            t.insert(t.end(), {Vec3(0, end.y, 0), at(end, s), at(end, s + 1)});
    }
    return t;
}

std::vector<Vec2> Arc(float centreY, float from, float to, int steps, float radius) {
    std::vector<Vec2> p;
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        // Rounding can make the cosine at a pole slightly negative; clamping gives the exact 0
        // that Lathe tests for.
        p.push_back({std::max(0.0f, radius * std::cos(a)), centreY + radius * std::sin(a)});
    }
    return p;
}

} // namespace

std::vector<Vec3> ShapeTriangles(LookShape shape) {
    const float q = kTau / 4;
    switch (shape) {
    case LookShape::Box:
        return Box();
    case LookShape::Cylinder:
        return Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, 16);
    case LookShape::Sphere:
        return Lathe(Arc(0, -q, q, 8, 0.5f), 14);
    case LookShape::Capsule: {
        // Two half spheres of a quarter of the height on a middle part.
        auto p = Arc(-0.25f, -q, 0, 4, 0.25f);
        // Doubling x widens the arc from 0.25 to 0.5 while its height stays 0.25, so a size of (1,
        // 2, 1) makes the ends round. Lathe joins the two arcs with the straight wall from y =
        // -0.25 to 0.25.
        for (auto& v : p)
            v.x *= 2;
        auto top = Arc(0.25f, 0, q, 4, 0.25f);
        for (auto& v : top)
            v.x *= 2;
        p.insert(p.end(), top.begin(), top.end());
        return Lathe(p, 14);
    }
    case LookShape::Plane: {
        std::vector<Vec3> t;
        Quad(t, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f});
        return t;
    }
    case LookShape::Cone:
        return Lathe({{0.5f, -0.5f}, {0.0f, 0.5f}}, 16);
    }
    return {};
}

size_t LookBatches::Instances() const {
    size_t n = 0;
    for (const auto& s : shapes)
        n += s.size();
    return n;
}

void LookBatches::Clear() {
    for (auto& s : shapes)
        s.clear();
    shadows.clear();
}

Mat4 LookModel(const engine::Look& look) {
    const Mat4 object = look.GetTransform().LocalToWorld();
    // Each call multiplies on the right, so a point is scaled first, then offset, then placed by
    // the object. With size 2 and offset (0, 1, 0) the point (0, 0.5, 0) goes to (0, 2, 0) in the
    // object's space.
    return glm::scale(glm::translate(object, look.Offset()), look.Size());
}

void GatherLooks(engine::World& world, LookBatches& out) {
    out.Clear();
    for (engine::Look* look : world.FindObjectsOfType<engine::Look>()) {
        if (!look->IsActiveAndEnabled()) continue;
        const int shape = static_cast<int>(look->Shape());
        if (shape < 0 || shape >= kShapeCount) continue;
        const Mat4 model = LookModel(*look);
        const engine::Color& c = look->GetColor();
        out.shapes[static_cast<size_t>(shape)].push_back({model, Vec4(c.r, c.g, c.b, c.a)});
        if (look->Shadow()) {
            const Vec3 centre = Vec3(model[3]);
            // The footprint's radius from the scaled x and z axes of the shape.
            const float rx = glm::length(Vec3(model[0])) * 0.5f;
            const float rz = glm::length(Vec3(model[2])) * 0.5f;
            const float radius = std::max(rx, rz) * 1.25f;
            // Fainter the higher the shape floats above the ground.
            const float bottom = centre.y - glm::length(Vec3(model[1])) * 0.5f;
            // Darkness is 0.45 on the ground, 0.37 with the bottom at 1, and stays at 0.1 from a
            // height of 4.375 up. A bottom below y = 0 counts as 0.
            const float alpha = std::clamp(0.45f - 0.08f * std::max(0.0f, bottom), 0.1f, 0.45f);
            out.shadows.push_back({Vec4(centre.x, centre.z, radius, alpha)});
        }
    }
}

} // namespace app::window
