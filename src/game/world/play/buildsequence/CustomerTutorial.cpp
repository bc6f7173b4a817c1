/*
 * Shows a new counter by holding back its customer lines, sending one customer in per line, then
 * letting the lines run again. ActiveTutorial stores the counter building and TutorialRoutine
 * passes it to the timed run, which looks it up again after each wait, so steps are skipped once
 * the building is gone.
 */
#include "game/world/play/buildsequence/CustomerTutorial.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "game/system/VirtualCameraController.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterBuilding.hpp"
#include "game/world/sites/counter/CustomerBehaviour.hpp"
#include "game/world/sites/counter/CustomerSpawner.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

namespace {

// Calls f on every customer line of the building's counter, in order.
template <class F> void ForEachSpawner(CounterBuilding* building, F&& f) {
    Counter* counter = building ? building->Counter() : nullptr;
    if (!counter) return;
    for (const auto& spawner : counter->CustomerSpawner())
        if (CustomerSpawner* s = spawner.Get()) f(s);
}

} // namespace

void CustomerTutorial::ActiveTutorial(engine::Transform* target) {
    engine::Object* o = target ? target->GetObject() : nullptr;
    _building = o ? o->GetComponent<CounterBuilding>() : nullptr;
    TutorialBase::ActiveTutorial(target);
}

namespace {
// The target is a parameter, so a second run started meanwhile keeps its own.
engine::Routine CustomerRun(engine::Ref<CounterBuilding> _building) {
    co_await engine::Seconds(1.0f);
    if (CounterBuilding* building = _building.Get()) {
        building->CompleteBuild();
        ForEachSpawner(building, [](CustomerSpawner* s) { s->StopSpawn(); });
    }
    co_await engine::Seconds(1.0f);
    engine::Transform* last = nullptr;
    // Each line that yields a customer overwrites the previous one: if the second of three lines
    // succeeds and the third returns null, the camera takes the second's. With no customer at all
    // it stays on the building.
    ForEachSpawner(_building.Get(), [&last](CustomerSpawner* s) {
        if (CustomerBehaviour* customer = s->SpawnCustomer()) last = &customer->GetTransform();
    });
    // The raw pointer is used before the next wait, while the customer just spawned is still
    // there.
    if (last)
        if (VirtualCameraController* cameras = GameManager::Cam())
            cameras->SetMainTarget(CAM_TYPE::Tutorial, last);
    co_await engine::Seconds(4.5f);
    ForEachSpawner(_building.Get(), [](CustomerSpawner* s) { s->StartSpawn(); });
}
} // namespace

engine::Routine CustomerTutorial::TutorialRoutine() {
    return CustomerRun(_building);
}

} // namespace game
