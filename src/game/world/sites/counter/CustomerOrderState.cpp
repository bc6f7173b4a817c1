/*
 * Serves one customer at its order slot. Entering draws the order, and later updates either end
 * the visit or move one good from the counter to the customer. Leaving takes it out of the
 * counter's queue, whatever the reason for the change of state.
 */
#include "game/world/sites/counter/CustomerOrderState.hpp"

#include "engine/core/Object.hpp"
#include "game/world/actors/character/AnimationModule.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CustomerBehaviour.hpp"
#include "game/world/sites/counter/CustomerFSM.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"

namespace game {

void CustomerOrderState::OnEnter() {
    if (CustomerBehaviour* owner = Owner()) owner->OnOrder();
}

void CustomerOrderState::OnExit() {
    CustomerBehaviour* owner = Owner();
    if (!owner) return;
    if (game::Counter* counter = owner->Counter()) counter->RemoveQueue(owner);
}

void CustomerOrderState::OnUpdate(float /*dt*/) {
    CustomerBehaviour* owner = Owner();
    if (!owner) return;
    // Nothing was on sale when the customer arrived: it asks again until
    // something is, and its patience starts with its order.
    if (!owner->Requirement()) {
        owner->OnOrder();
        return;
    }
    const ItemRequirement& order = *owner->Requirement();
    // Comes before the queue and money tests below, so a customer out of patience leaves even from
    // the back of the queue or while the money stack is full.
    if (owner->WaitTime <= 0 || order.AddItemAmount >= order.RequireItemAmount) {
        owner->SellItem();
        _fsm->ChangeState(CustomerFSM::State::Return);
        return;
    }
    game::Counter* counter = owner->Counter();
    if (!counter || !counter->IsFirstCustomer(owner) || counter->IsMoneyFullStack()) return;
    ItemBehaviour* item = nullptr;
    // The purchase is tried last because it can hand over a good, which must not happen while the
    // player is unloading.
    if (counter->IsStacking() ||
        !counter->TryPurchaseItem(order.RequireItemType, order.RemainAmount(), item) || !item)
        return;
    owner->PickItem(item, 1);
    item->GetObject()->SetActive(true);
    owner->GetModule<AnimationModule>()->SetBoolCarrying(true);
}

} // namespace game
