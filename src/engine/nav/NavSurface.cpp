#include "engine/nav/NavSurface.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {

NavSurface::~NavSurface() {
    if (_mesh) _mesh->RemoveSurface(this);
}

Shape NavSurface::WorldBox() const {
    const Transform& t = GetTransform();
    return Shape::Box(t.TransformPoint(_center), t.Rotation(), _size * 0.5f * glm::abs(t.LossyScale()));
}

void NavSurface::OnActivate() {
    GetWorld().Service<NavMesh>().AddSurface(this);
}

void NavSurface::OnDeactivate() {
    if (_mesh) _mesh->RemoveSurface(this);
}

ENGINE_REGISTER_COMPONENT(NavSurface);

} // namespace engine
