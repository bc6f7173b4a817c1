/*
 * Enters the surface's box in the world's NavMesh on activation and takes it out on deactivation
 * or destruction, whichever finds _mesh still set.
 */
#include "engine/nav/NavSurface.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {

NavSurface::~NavSurface() {
    if (_mesh) _mesh->RemoveSurface(this);
}

Shape NavSurface::WorldBox() const {
    return _box.Get(GetTransform(), _center, _size);
}

void NavSurface::OnActivate() {
    GetWorld().Service<NavMesh>().AddSurface(this);
}

void NavSurface::OnDeactivate() {
    if (_mesh) _mesh->RemoveSurface(this);
}

ENGINE_REGISTER_COMPONENT(NavSurface);

} // namespace engine
