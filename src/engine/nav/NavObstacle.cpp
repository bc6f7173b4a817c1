#include "engine/nav/NavObstacle.hpp"

#include <type_traits>
#include <typeinfo>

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

// Asked of every obstacle every frame: NavAgent is final, so a component is
// one exactly when its class is NavAgent, which a look at its type tells
// without a search of the class tree.
static_assert(std::is_final_v<NavAgent>);

bool NavObstacle::Carves() const {
    if (!_carving) return false;
    for (const auto& c : GetObject()->Components()) {
        const Component* component = c.get();
        if (&typeid(*component) != &typeid(NavAgent)) continue;
        if (!component->IsDestroyed() && component->Enabled()) return false;
    }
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
