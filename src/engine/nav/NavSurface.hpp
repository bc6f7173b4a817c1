#pragma once
// Walkable ground for the navigation mesh: a box of `size` around `center`,
// turned and scaled with its object, whose top face agents walk on. Put one
// under a stage's floor; the mesh is rebuilt when it is switched on or off or
// its box changes.
//
//   { "type": "NavSurface", "center": [0, -0.5, 0], "size": [60, 1, 60] }
#include "engine/core/Component.hpp"
#include "engine/physics/Shapes.hpp"

namespace engine {

class NavMesh;

class NavSurface final : public Component {
public:
    ~NavSurface() override;

    const Vec3& Center() const { return _center; }
    void SetCenter(const Vec3& center) { _center = center; }
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size) { _size = size; }
    Shape WorldBox() const;
    // The world box as kept, brought up to date.
    const CachedLocalBox& KeptBox() const {
        _box.Get(GetTransform(), _center, _size);
        return _box;
    }

    // The navigation mesh is laid over the box: a negative or immense side
    // would ask it for an impossible grid.
    static constexpr float kMaxSide = 10000;
    static bool IsSaneSize(const Vec3& size) {
        return size.x >= 0 && size.y >= 0 && size.z >= 0 && size.x <= kMaxSide && size.y <= kMaxSide &&
               size.z <= kMaxSide;
    }
    template <class F> static void Describe(F& f) {
        f.Field("center", &NavSurface::_center)
            .Field("size", &NavSurface::_size, &NavSurface::IsSaneSize, "expected sides from 0 to 10000");
    }

    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class NavMesh;
    Vec3 _center{0, 0, 0};
    Vec3 _size{1, 1, 1};
    NavMesh* _mesh = nullptr; // set while it counts
    CachedLocalBox _box;
};

} // namespace engine
