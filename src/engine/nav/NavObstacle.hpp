#pragma once
// An obstacle box for the navigation mesh: with `carving` on (the default) the
// box's footprint, widened by the agent radius, is cut out of the mesh, so
// agents walk around it and never into it. A switched-off obstacle, or one
// with carving off, does not block; nor does one whose object also carries an
// enabled NavAgent (a character's own obstacle would cut the ground from under
// it). Switching one rebuilds the mesh; keep carving obstacles still (moving
// one rebuilds every frame it moves).
//
//   { "type": "NavObstacle", "center": [0, 1.5, 0], "size": [4, 3, 4] }
#include "engine/core/Component.hpp"
#include "engine/physics/Shapes.hpp"

namespace engine {

class NavMesh;

class NavObstacle final : public Component {
public:
    ~NavObstacle() override;

    const Vec3& Center() const { return _center; }
    void SetCenter(const Vec3& center) { _center = center; }
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size) { _size = size; }
    bool Carving() const { return _carving; }
    void SetCarving(bool carving) { _carving = carving; }
    // Whether it cuts the mesh now: carving, and no enabled agent beside it.
    bool Carves() const;
    Shape WorldBox() const;
    // The world box as kept, brought up to date.
    const CachedLocalBox& KeptBox() const {
        _box.Get(GetTransform(), _center, _size);
        return _box;
    }

    template <class F> static void Describe(F& f) {
        f.Field("center", &NavObstacle::_center)
            .Field("size", &NavObstacle::_size)
            .Field("carving", &NavObstacle::_carving);
    }

    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class NavMesh;
    Vec3 _center{0, 0, 0};
    Vec3 _size{1, 1, 1};
    bool _carving = true;
    NavMesh* _mesh = nullptr; // set while it counts
    CachedLocalBox _box;
};

} // namespace engine
