/*
 * Moves pooled customers through a waiting line into order slots. The spawn loop adds to the end
 * of the line; RefreshCustomerLine, run after a spawn and after an exit, fills free slots from the
 * head and moves the rest up. Both containers hold Refs that may have gone empty, so a refresh
 * drops those first. Initialize has to run before anything else, as it creates the slots and the
 * pool.
 */
#include "game/world/sites/counter/CustomerSpawner.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/World.hpp"
#include "game/userdata/ParameterContainer.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterManager.hpp"
#include "game/world/sites/counter/CustomerBehaviour.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CustomerSpawner);

CustomerSpawner::CustomerSpawner() = default;
CustomerSpawner::~CustomerSpawner() = default;

void CustomerSpawner::Initialize(game::Counter* counter) {
    _counter = counter;
    if (!_isInitialized) {
        _orderCustomers.assign(static_cast<size_t>(std::max(0, OrderSize)), nullptr);
        CounterManager* demand = GameManager::Counter();
        _customerTemplates = demand ? demand->GetCustomerGroup(GameManager::CurrentStageID())
                                    : std::vector<engine::TemplateRef>{};
        // Without looks the pool stays null and SpawnCustomer returns null, while the spawn loop
        // still runs. The flag below is set either way, so a later call does not look for them
        // again.
        if (_customerTemplates.empty())
            engine::Log::Error("[CustomerSpawner] '" + GetObject()->Path() +
                               "' has no customer looks for this stage: no customer will come");
        else
            _customerPool = std::make_unique<PoolGeneric<CustomerBehaviour>>(POOL_NAME, POOL_SIZE,
                                                                             _customerTemplates, nullptr);
        _isInitialized = true;
    }
    GetObject()->SetActive(true);
    // Without this stop a second call would leave two spawn loops running side by side.
    StopSpawn();
    StartSpawn();
}

void CustomerSpawner::StartSpawn() {
    StartRoutine(SpawnRoutine(START_DELAY));
}

void CustomerSpawner::StopSpawn() {
    StopAllRoutines();
}

engine::Routine CustomerSpawner::SpawnRoutine(float startDelay) {
    co_await engine::Seconds(startDelay);
    while (true) {
        // Read again on each pass, so a changed limit counts from the next spawn on. The limit
        // covers the waiting line alone: with a limit of 4 and 3 slots, 4 customers can wait while
        // 3 more hold slots.
        const ParameterContainer* parameters = UserDataManager::Parameter();
        const int limit = parameters ? (*parameters)[PARAMETER_TYPE::CUSTOMER_COUNT] : 0;
        if (WaitingCount() < limit) SpawnCustomer();
        co_await engine::Seconds(engine::Random::Range(MIN_SPAWN_DURATION, MAX_SPAWN_DURATION));
    }
}

CustomerBehaviour* CustomerSpawner::SpawnCustomer() {
    if (!_customerPool) return nullptr;
    CustomerBehaviour* customer = _customerPool->GetPooledObject();
    if (!customer) return nullptr;
    if (engine::Transform* start = StartPoint()) customer->GetTransform().SetPosition(start->Position());
    customer->GetObject()->SetActive(true);
    // The customer must be active by now, because RefreshCustomerLine begins by dropping inactive
    // customers and would remove it again.
    _waitingCustomers.emplace_back(customer);
    customer->Initialize(_counter.Get(), this);
    RefreshCustomerLine();
    return customer;
}

void CustomerSpawner::DropGone() {
    // A customer that is gone or back in the pool holds no place.
    auto gone = [](const engine::Ref<CustomerBehaviour>& c) { return !c || !c->GetObject()->ActiveSelf(); };
    // Waiting entries are erased so that those behind move up, but slots are only emptied, since a
    // slot's index fixes its position.
    std::erase_if(_waitingCustomers, gone);
    for (auto& slot : _orderCustomers)
        if (gone(slot)) slot.Reset();
}

engine::Vec3 CustomerSpawner::OrderPosition(int index) const {
    // Before Initialize there are no slots, so OrderSize stands in for their number. The row is
    // centred on the spawner: 2 slots at distance 3 give (0 - 0.5) * 3 = -1.5 and (1 - 0.5) * 3 =
    // +1.5.
    const float n =
        static_cast<float>(_orderCustomers.empty() ? OrderSize : static_cast<int>(_orderCustomers.size()));
    return GetTransform().Position() +
           engine::Vec3(1, 0, 0) * OrderDistance * (static_cast<float>(index) - (n - 1) * 0.5f);
}

engine::Vec3 CustomerSpawner::WaitingPosition(int place) const {
    return GetTransform().Position() + engine::Vec3(0, 0, -1) * WaitingDistance * static_cast<float>(place);
}

void CustomerSpawner::RefreshCustomerLine() {
    DropGone();
    for (size_t i = 0; i < _orderCustomers.size(); ++i) {
        if (_orderCustomers[i] || _waitingCustomers.empty()) continue;
        engine::Ref<CustomerBehaviour> head = _waitingCustomers.front();
        _waitingCustomers.pop_front();
        // The slot is taken when the walk begins, not on arrival, so a refresh in between cannot
        // send a second customer to it.
        _orderCustomers[i] = head;
        head->SetMovePosition(OrderPosition(static_cast<int>(i)), [head] {
            if (CustomerBehaviour* customer = head.Get())
                customer->FSM().ChangeState(CustomerFSM::State::Order);
        });
    }
    // Places count from 1 because place 0 would be the spawner's own position.
    int place = 1;
    for (const auto& waiting : _waitingCustomers)
        if (CustomerBehaviour* customer = waiting.Get()) customer->SetMovePosition(WaitingPosition(place++));
}

void CustomerSpawner::ExitCustomer(CustomerBehaviour* customer) {
    for (auto& slot : _orderCustomers)
        if (slot.Get() == customer) {
            slot.Reset();
            break;
        }
    RefreshCustomerLine();
}

engine::Transform* CustomerSpawner::StartPoint() const {
    engine::Object* start = _startPoint.Get();
    return start ? &start->GetTransform() : nullptr;
}

int CustomerSpawner::WaitingCount() const {
    int n = 0;
    // Tests for activity itself, since customers that are gone stay in the line until the next
    // DropGone.
    for (const auto& c : _waitingCustomers)
        if (c && c->GetObject()->ActiveSelf()) ++n;
    return n;
}

std::vector<CustomerBehaviour*> CustomerSpawner::WaitingCustomers() const {
    std::vector<CustomerBehaviour*> out;
    for (const auto& c : _waitingCustomers)
        if (c) out.push_back(c.Get());
    return out;
}

std::vector<CustomerBehaviour*> CustomerSpawner::OrderCustomers() const {
    std::vector<CustomerBehaviour*> out;
    for (const auto& c : _orderCustomers)
        out.push_back(c.Get());
    return out;
}

} // namespace game
