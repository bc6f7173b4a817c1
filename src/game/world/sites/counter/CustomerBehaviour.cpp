/*
 * Holds a customer's order, patience and bubble, and offers the steps of a visit. OnOrder draws an
 * order and joins the counter's queue, PickItem books goods against it, SellItem passes it to the
 * counter for payment, OnReturn drops the bubble and Exit clears the rest. SellItem needs the
 * requirement still in place, so it has to run before Exit.
 */
#include "game/world/sites/counter/CustomerBehaviour.hpp"

#include "engine/core/Time.hpp"
#include "engine/nav/NavAgent.hpp"
#include "game/system/Upward.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterManager.hpp"
#include "game/world/sites/counter/CustomerSpawner.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CustomerBehaviour);

void CustomerBehaviour::Initialize(game::Counter* counter, CustomerSpawner* spawner) {
    _counter = counter;
    _spawner = spawner;
    Stat.CarryAmount = CARRY_AMOUNT;
    _fsm.Initialize(this, CustomerFSM::State::Waiting);
    NPCBehaviour::Initialize();
    InitModules();
    if (engine::NavAgent* agent = GetNavAgent()) agent->SetSpeed(WALK_SPEED);
}

void CustomerBehaviour::OnFrame() {
    NPCBehaviour::OnFrame();
    _fsm.OnFrame();
    // Counts on below zero and also without an order; the bubble's timer is updated just while
    // time is left.
    WaitTime -= engine::Time::DeltaTime();
    if (WaitTime > 0)
        if (IOrderBubble* bubble = OrderBubble()) bubble->SetWaitTimer(WaitTime);
}

IOrderBubble* CustomerBehaviour::OrderBubble() {
    // The bubble's order part, worked out once per bubble it is given.
    engine::Component* c = _bubbleRequire.Get();
    if (!c) return nullptr;
    // The valid flag tells a cached null (a bubble with no order part) from a lookup not done yet.
    // The cache doesn't notice a changed bubble, so CreateBubble and ReleaseBubble reset it.
    if (!_orderBubble.valid) _orderBubble = {true, IItemBubbles::As<IOrderBubble>(c)};
    return _orderBubble.part;
}

void CustomerBehaviour::OnOrder() {
    // The requirement must be set before AddQueue, which files the customer by the kind ordered
    // and ignores one without an order.
    if (!SetRequirement()) return;
    WaitTime = static_cast<float>(GameManager::Config().CUSTOMER_ORDER_WAIT_TIME);
    if (game::Counter* counter = _counter.Get()) counter->AddQueue(this);
}

bool CustomerBehaviour::SetRequirement() {
    CounterManager* demand = GameManager::Counter();
    _requirement = demand ? demand->GetItemRequirement() : std::nullopt;
    if (!_requirement) return false;
    CreateBubble();
    if (IOrderBubble* bubble = IItemBubbles::As<IOrderBubble>(_bubbleRequire.Get())) {
        bubble->Initialize(&GetTransform(), _requirement->ItemInfo);
        bubble->SetRequireAmount(_requirement->RequireItemAmount);
    }
    return true;
}

void CustomerBehaviour::CreateBubble() {
    // Closes any earlier bubble first, so a customer never holds two.
    ReleaseBubble();
    _bubbleRequire = Upward<IItemBubbles>(GetWorld()).GetOrderBubble();
    _orderBubble = {};
}

void CustomerBehaviour::ReleaseBubble() {
    if (IOrderBubble* bubble = IItemBubbles::As<IOrderBubble>(_bubbleRequire.Get())) bubble->Close();
    _bubbleRequire.Reset();
    _orderBubble = {};
}

void CustomerBehaviour::PickItem(ItemBehaviour* item, int amount) {
    if (!item) return;
    if (game::CarryModule* carry = CarryModule()) carry->AddItem(item, false, false);
    if (_requirement) _requirement->AddItem(item->ItemType(), amount);
    if (IOrderBubble* bubble = IItemBubbles::As<IOrderBubble>(_bubbleRequire.Get()))
        bubble->AddAmount(amount);
}

void CustomerBehaviour::SellItem() {
    game::Counter* counter = _counter.Get();
    if (counter && _requirement) counter->OnItemSell(*_requirement);
}

void CustomerBehaviour::OnReturn() {
    WaitTime = 0;
    if (CustomerSpawner* spawner = _spawner.Get()) spawner->ExitCustomer(this);
    ReleaseBubble();
}

void CustomerBehaviour::Exit() {
    if (game::CarryModule* carry = CarryModule()) carry->Clear();
    ReleaseBubble();
    // Without a requirement the counter's AddQueue and IsFirstCustomer turn the customer away, so
    // its old order can't count again.
    _requirement.reset();
    GetObject()->SetActive(false);
}

void CustomerBehaviour::SetModel(engine::Object* model) {
    // The old model is hidden before the new one is shown, so passing the same model again leaves
    // it visible. A null model leaves the customer with none.
    if (engine::Object* previous = _goModel.Get()) previous->SetActive(false);
    _goModel = model;
    if (!model) return;
    engine::Transform& t = model->GetTransform();
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition(engine::Vec3(0));
    model->SetActive(true);
}

} // namespace game
