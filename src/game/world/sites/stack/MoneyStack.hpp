#pragma once
// The counter's money stack: customers' payments laid out as money elements,
// one per item sold, in a grid of rows and columns that grows in layers.
// When the player steps on it the elements fly to the farmer in batches; a
// bubble over the farmer counts up the amount, and half a second after the
// last element has arrived the sum is credited to the player's money.
//
//   stack->AddMoneyStack(price, items);   // queued, laid out one per MONEY_SPAWN_DELAY
//   stack->IsFull();                       // customers take nothing while it holds
//
// Laying out and collecting exclude each other: a pick-up suspends the
// lay-out and resumes it at its end, and a payment during a pick-up only
// queues. The save slot "MoneyStack_<stage id>" holds the amounts of the
// elements in stack order ([5,5,12]); money that is on its way to the farmer
// and not yet credited is written too, so a save in the middle of a pick-up
// loses nothing.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "game/world/sites/building/InteractBeviour.hpp"
#include "game/world/stage/save/ISave.hpp"

namespace game {

class CurrencyData;
class MoneyBehaviour;

class MoneyStack : public InteractBeviour, public ISave {
public:
    // Tuning values; the scene may set others.
    int MoneyMaxAmount = 48;
    // The most elements a save slot brings back; play stays far below it.
    static constexpr size_t kMaxSavedElements = 1000;
    float MoneyHeight = 0.2f;

    // The zone, the money currency, the two bubbles and the save slot (which
    // restores the stored elements at once).
    void Initialize() override;
    // At least MoneyMaxAmount elements lie on the stack.
    bool IsFull() const;
    // Queues `itemAmount` payments of `itemPrice` and lays them out unless a
    // lay-out or a pick-up runs.
    void AddMoneyStack(int itemPrice, int itemAmount);
    // Lays one element worth `amount` on the next grid place.
    void CreateMoneyBehaviour(int amount);
    // The offset of element number `index` from the stack's position, in world axes.
    engine::Vec3 GetElementLocalPosition(int index) const;
    // An element has reached the farmer.
    void PickMoney(int amount);
    // Credits the money collected so far.
    void ClaimMoney();

    void OnPlayerEnter(PlayerBehaviour* player) override;

    std::string Save() override;
    void Load(const std::string& payload, ReadReport& report) override;
    std::string SaveKey() const;

    int Count() const { return static_cast<int>(_stackMoneys.size()); }
    MoneyBehaviour* GetMoney(int index) const;
    int QueuedCount() const { return static_cast<int>(_stackQueue.size()); }
    int StackAmount() const { return _stackAmount; }
    int PickingAmount() const { return _pickingAmount; }
    bool IsSpawning() const { return _isSpawning; }
    bool IsPicking() const { return _isPicking; }
    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    // The bubble components (an IStackBubble, an IMoneyBubble, an IFullBubble), or nothing.
    engine::Component* BubbleStack() const { return _bubbleStack.Get(); }
    engine::Component* BubbleMoney() const { return _bubbleMoney.Get(); }
    engine::Component* BubbleFull() const { return _bubbleFull.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("MoneyMaxAmount", &MoneyStack::MoneyMaxAmount)
            .Field("MoneyHeight", &MoneyStack::MoneyHeight)
            .Field("_rows", &MoneyStack::_rows)
            .Field("_columns", &MoneyStack::_columns);
    }

    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine SpawnRoutine();
    engine::Routine PickRoutine(engine::Ref<engine::Object> target);
    void StartSpawn();
    void ShowFullSign(bool show);

    int _rows = 3;
    int _columns = 4;
    std::deque<int> _stackQueue;
    int _stackAmount = 0;
    std::vector<engine::Ref<MoneyBehaviour>> _stackMoneys;
    bool _isSpawning = false;
    engine::RoutineHandle _spawnRoutine;
    engine::Ref<engine::Component> _bubbleStack;
    engine::Ref<engine::Component> _bubbleMoney;
    engine::Ref<engine::Component> _bubbleFull;
    CurrencyData* _currencyData = nullptr;
    int _pickingAmount = 0;
    float _pickingTimer = 0;
    bool _isPicking = false;
    // Amounts sent to the farmer that have not arrived yet, in sending order.
    std::vector<int> _flyingAmounts;
    // Elements of _stackMoneys already sent during the pick-up under way.
    size_t _sentCount = 0;
};

} // namespace game
