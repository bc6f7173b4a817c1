/*
 * Sends the customer home once its visit is over and calls Exit on arrival; without a start point,
 * home is where it already stands.
 */
#include "game/world/sites/counter/CustomerReturnState.hpp"

#include "engine/core/Handle.hpp"
#include "game/world/sites/counter/CustomerBehaviour.hpp"
#include "game/world/sites/counter/CustomerSpawner.hpp"

namespace game {

void CustomerReturnState::OnEnter() {
    CustomerBehaviour* owner = Owner();
    if (!owner) return;
    owner->OnReturn();
    CustomerSpawner* spawner = owner->Spawner();
    engine::Transform* start = spawner ? spawner->StartPoint() : nullptr;
    // The callback runs later, when the customer may be gone, so it holds a Ref and tests it.
    engine::Ref<CustomerBehaviour> self(owner);
    const engine::Vec3 home = start ? start->Position() : owner->GetTransform().Position();
    owner->SetMovePosition(home, [self] {
        if (CustomerBehaviour* customer = self.Get()) customer->Exit();
    });
}

} // namespace game
