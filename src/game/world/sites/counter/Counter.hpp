#pragma once
// The sales counter's zone. The player walking in drops the goods carried,
// one per pick interval, onto one pile of crates per kind (pile n on stack
// parent n, in order of the kinds' first arrival during the stage);
// customers queue per kind and the first of each queue takes items from its
// kind's pile; what they buy is paid into the money stack.
//
//   counter->Active();                        // the building is open: spawners start
//   counter->AddQueue(customer);              // at its order
//   counter->IsFirstCustomer(customer);       // only the head of a kind's queue takes items
//   counter->TryPurchaseItem(kind, 1, item);  // one item off the pile, hidden
//
// While the player unloads (IsStacking) no customer takes an item. A
// customer that leaves is taken out of its kind's queue wherever it stands.
// A kind for which no stack parent is left stays with the player.
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/world/sites/building/InteractBeviour.hpp"
#include "game/world/stage/save/SlotRecords.hpp"

namespace game {

class CrateStackBehaviour;
class CustomerBehaviour;
class CustomerSpawner;
class ItemBehaviour;
class ItemRequirement;
class MoneyStack;

class Counter : public InteractBeviour {
public:
    static constexpr float STACK_SCALE = 1.5f;

    // Starts every customer line of the counter.
    void Active();

    void OnPlayerEnter(PlayerBehaviour* player) override;
    void OnPlayerExit(PlayerBehaviour* player) override;

    // Puts the item on its kind's pile, making the pile on the next free stack
    // parent when the kind has none yet; false (the item untouched) when no
    // stack parent is left for a new kind.
    bool AddItemToStack(ItemBehaviour* item);
    // Whether an item of the kind can be put on a pile now.
    bool CanStack(ITEM_TYPE itemType) const;
    // One item of the kind off its pile, hidden; false when there is none.
    bool TryPurchaseItem(ITEM_TYPE itemType, int remain, ItemBehaviour*& item);
    // The customer pays for what it got: one money element per item on the
    // money stack; then every line moves up.
    void OnItemSell(const ItemRequirement& requirement);

    void AddQueue(CustomerBehaviour* customer);
    bool IsFirstCustomer(CustomerBehaviour* customer);
    // Takes the customer out of its kind's queue, wherever it stands.
    void RemoveQueue(CustomerBehaviour* customer);
    bool IsMoneyFullStack() const;

    // Goods per pile, in order of pile creation ({"TOMATO":3,"CORN":0} when written).
    GoodsSaveInfo SerializeCounter() const;
    // Puts the saved goods back, piles in the saved order; kinds saved with 0 or less are skipped.
    void Load(const GoodsSaveInfo& piles);

    bool IsStacking() const { return _isStacking; }
    const std::vector<engine::Ref<game::CustomerSpawner>>& CustomerSpawner() const {
        return _customerSpawner;
    }
    game::MoneyStack* MoneyStack() const { return _moneyStack.Get(); }
    CrateStackBehaviour* GetStack(ITEM_TYPE itemType) const;
    const std::vector<std::pair<ITEM_TYPE, engine::Ref<CrateStackBehaviour>>>& CrateStacks() const {
        return _crateStacks;
    }
    size_t StackParentCount() const { return _stackParents.size(); }
    // The customers ordering the kind, head first.
    std::vector<CustomerBehaviour*> Queue(ITEM_TYPE itemType) const;

    template <class F> static void Describe(F& f) {
        f.Field("_customerSpawner", &Counter::_customerSpawner)
            .Field("_moneyStack", &Counter::_moneyStack)
            .Field("_stackParents", &Counter::_stackParents);
    }

private:
    engine::Routine UnloadRoutine(engine::Ref<CharacterBehaviour> player);
    void StopUnload();

    std::vector<engine::Ref<game::CustomerSpawner>> _customerSpawner;
    engine::Ref<game::MoneyStack> _moneyStack;
    std::vector<engine::Ref<engine::Object>> _stackParents;
    bool _isStacking = false;
    std::vector<std::pair<ITEM_TYPE, engine::Ref<CrateStackBehaviour>>> _crateStacks;
    engine::RoutineHandle _unloadRoutine;
    std::map<ITEM_TYPE, std::deque<engine::Ref<CustomerBehaviour>>> _waitingDictionary;
};

} // namespace game
