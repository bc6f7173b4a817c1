#pragma once
// The output stack beside a farm or factory: producers add goods to its pile;
// the player standing in its zone takes goods into the carried crates, one per
// pick interval. It keeps its count of goods in the stage's save slot
// "Stack_<stage id>_<ITEM_TYPE>" (a JSON integer).
//
//   stack->InitializeStack(ITEM_TYPE::TOMATO, 60);   // restores the saved goods
//   if (!stack->IsFull()) stack->AddItem(good);
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/world/sites/building/InteractBeviour.hpp"
#include "game/world/stage/save/ISave.hpp"

namespace game {

class CrateStackBehaviour;
class ItemBehaviour;

class ItemStackArea : public InteractBeviour, public ISave {
public:
    // Makes the pile for the kind with its limit, shows the stack and
    // registers (and so restores) its save slot.
    void InitializeStack(ITEM_TYPE itemType, int maxAmount);
    // Stacks the good unless the stack is at its limit (then false and the
    // good is left as it is). Reaching the limit shows the "full" sign.
    bool AddItem(ItemBehaviour* item);
    // Goods already stacked stay.
    void SetMaxStackAmount(int maxAmount) { _maxStackAmount = maxAmount; }

    int StackAmount() const;
    int MaxStackAmount() const { return _maxStackAmount; }
    bool IsFull() const { return StackAmount() >= _maxStackAmount; }
    int GetRemainSpace() const { return _maxStackAmount - StackAmount(); }
    bool IsPicking() const { return _isPicking; }
    ITEM_TYPE ItemType() const { return _itemType; }
    CrateStackBehaviour* Stack() const { return _stack.Get(); }
    // Its own "full" sign (an IFullBubble), or nothing.
    engine::Component* FullBubble() const { return _bubbleFull.Get(); }
    std::string SaveKey() const;

    std::string Save() override;
    void Load(const std::string& payload, ReadReport& report) override;

    void OnFrame() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    engine::Routine PickingRoutine();

    engine::Ref<CrateStackBehaviour> _stack;
    bool _isPicking = false;
    engine::RoutineHandle _pickingRoutine;
    engine::Ref<engine::Component> _bubbleFull;
    int _maxStackAmount = 0;
    // The kind of this stack (each stack keeps its own, so a restore always
    // fills the stack with its own goods).
    ITEM_TYPE _itemType = ITEM_TYPE::TOMATO;
};

} // namespace game
