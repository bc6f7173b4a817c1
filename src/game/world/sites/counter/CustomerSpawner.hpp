#pragma once
// One customer line of the sales counter: a waiting line along world -z
// behind the spawner and a row of order slots along world x in front of it.
// Every 2 to 5 seconds a pooled customer joins the end of the line while the
// line is shorter than the parameter CUSTOMER_COUNT; whenever a slot is free
// the head of the line walks to it and starts ordering there.
//
// With the defaults the slots stand at -3, 0 and +3 along x from the spawner
// and the line at 2, 4, 6 ... along -z.
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "game/system/PoolGeneric.hpp"

namespace game {

class Counter;
class CustomerBehaviour;

class CustomerSpawner : public engine::Component {
public:
    static constexpr const char* POOL_NAME = "CUSTOMER";
    static constexpr int POOL_SIZE = 3;
    static constexpr float MIN_SPAWN_DURATION = 2.0f;
    static constexpr float MAX_SPAWN_DURATION = 5.0f;
    static constexpr float START_DELAY = 2.0f;

    // Scene values.
    int OrderSize = 3;
    float OrderDistance = 3.0f;
    float WaitingDistance = 2.0f;

    CustomerSpawner();
    ~CustomerSpawner() override;

    // Starts the line for the counter: slots, the stage's customer looks, the
    // pool, and the spawn loop after 2 s. Called again (a further level of the
    // counter), it keeps its slots, pool and customers and restarts its one
    // spawn loop.
    void Initialize(Counter* counter);
    void StartSpawn();
    // Stops the spawn loop.
    void StopSpawn();
    // A customer from the pool joins the end of the line; nothing when the
    // stage has no customer looks.
    CustomerBehaviour* SpawnCustomer();
    // Sends the head of the line to every free slot, then every customer
    // still waiting to its place in the line.
    void RefreshCustomerLine();
    // The customer leaves its slot; the line moves up.
    void ExitCustomer(CustomerBehaviour* customer);

    // Where slot `index` and line place `place` (1 = first behind the slots) stand.
    engine::Vec3 OrderPosition(int index) const;
    engine::Vec3 WaitingPosition(int place) const;

    engine::Transform* StartPoint() const;
    game::Counter* Counter() const { return _counter.Get(); }
    bool IsInitialized() const { return _isInitialized; }
    int WaitingCount() const;
    std::vector<CustomerBehaviour*> WaitingCustomers() const;
    // The customer at or walking to each slot (nothing for a free slot).
    std::vector<CustomerBehaviour*> OrderCustomers() const;
    PoolGeneric<CustomerBehaviour>* CustomerPool() const { return _customerPool.get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_startPoint", &CustomerSpawner::_startPoint)
            .Field("OrderSize", &CustomerSpawner::OrderSize)
            .Field("OrderDistance", &CustomerSpawner::OrderDistance)
            .Field("WaitingDistance", &CustomerSpawner::WaitingDistance);
    }

private:
    engine::Routine SpawnRoutine(float startDelay);
    void DropGone();

    engine::Ref<engine::Object> _startPoint;
    std::vector<engine::TemplateRef> _customerTemplates;
    engine::Ref<game::Counter> _counter;
    std::unique_ptr<PoolGeneric<CustomerBehaviour>> _customerPool;
    std::deque<engine::Ref<CustomerBehaviour>> _waitingCustomers;
    std::vector<engine::Ref<CustomerBehaviour>> _orderCustomers;
    bool _isInitialized = false;
};

} // namespace game
