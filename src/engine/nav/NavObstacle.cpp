#include "engine/nav/NavObstacle.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {

NavObstacle::~NavObstacle() {
    if (_mesh) _mesh->RemoveObstacle(this);
}

Shape NavObstacle::WorldBox() const {
    return _box.Get(GetTransform(), _center, _size);
}

bool NavObstacle::Carves() const {
    if (!_carving) return false;
    for (const auto& c : GetObject()->Components())
        if (const NavAgent* agent = ComponentCast<NavAgent>(c.get());
            agent && !agent->IsDestroyed() && agent->Enabled())
            return false;
    return true;
}

void NavObstacle::OnActivate() {
    GetWorld().Service<NavMesh>().AddObstacle(this);
}

void NavObstacle::OnDeactivate() {
    if (_mesh) _mesh->RemoveObstacle(this);
}

ENGINE_REGISTER_COMPONENT(NavObstacle);

} // namespace engine
