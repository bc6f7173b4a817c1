#pragma once
// A factory: the player hands over carried inputs in its zone, one per pick
// interval; once enough inputs are placed and the output stack has room, a
// cycle runs for the production time and puts its products on the output
// stack. The placed inputs and the save time live in the stage's save slot
// "Factory_<ITEM_TYPE>_<stage id>"; a restore catches up on the cycles that
// would have run while the game was away, as many as the time away, the
// placed inputs and the stack's room allow (the unused inputs stay placed).
// A cycle keeps the input and product amounts it started with, so a level
// change during a cycle sizes only the next one.
//
//   factory->Initialize(productRow, value5);   // sets up and restores the stack, then itself
//   factory->RefreshSpec(productRow, inputRow, value3, value4, level + 1);
#include <cstdint>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/world/sites/building/InteractBeviour.hpp"
#include "game/world/stage/save/ISave.hpp"

namespace engine {
class Animator;
}

namespace game {

class IFactoryBoard;
class ItemInfo;
class ItemStackArea;
class SpecItem;

class Factory : public InteractBeviour, public ISave {
public:
    // Template data: the product this factory template makes.
    ITEM_TYPE ItemType = ITEM_TYPE::KETCHUP;

    void Initialize(const SpecItem* product, int maxAmount);
    void RefreshSpec(const SpecItem* product, const SpecItem* input, int requireAmount, float duration,
                     int productAmount);
    // Starts a cycle with the current amounts (the conditions are the caller's).
    void StartProduct();
    // The running cycle's end (with the current amounts when none runs): uses
    // its inputs and stacks its products (what does not fit is lost).
    void Product();
    // Whether a cycle may start now: none runs, enough inputs are placed, a
    // cycle needs inputs and time, and the stack has room.
    bool CanProduce() const;

    int RequireAmount() const { return _requireAmount; }
    int ProductAmount() const { return _productAmount; }
    int PlacedAmount() const { return _placedAmount; }
    float Duration() const { return _duration; }
    bool IsProgressing() const { return _isProgressing; }
    ItemStackArea* GetItemStackArea() const { return _itemStackArea.Get(); }
    ItemInfo* RequireItem() const { return _requireItem; }
    ItemInfo* Item() const { return _item; }
    std::string SaveKey() const;

    void OnPlayerEnter(PlayerBehaviour* player) override;
    void OnPlayerExit(PlayerBehaviour* player) override;

    std::string Save() override;
    void Load(const std::string& payload, ReadReport& report) override;

    template <class F> static void Describe(F& f) {
        f.Field("_uiFactory", &Factory::_uiFactory)
            .Field("_factoryModel", &Factory::_factoryModel)
            .Field("_workerAnimator", &Factory::_workerAnimator)
            .Field("_triggerName", &Factory::_triggerName)
            .Field("ItemType", &Factory::ItemType)
            .Field("_duration", &Factory::_duration);
    }

    void OnFrame() override;

private:
    struct Cycle {
        int requireAmount = 0;
        int productAmount = 0;
    };
    Cycle CurrentCycle() const { return {_requireAmount, _productAmount}; }
    void Product(Cycle cycle);
    engine::Routine PlaceRoutine();
    IFactoryBoard* Board() const;
    engine::Transform& WorkerTransform();
    void SetProducing(bool on);
    // The game clock in Unix seconds (the device clock without one).
    int64_t ClockNow() const;

    engine::Ref<engine::Object> _uiFactory;
    engine::Ref<engine::Object> _factoryModel;
    engine::Ref<engine::Animator> _workerAnimator;
    std::string _triggerName = "Active";
    engine::Ref<ItemStackArea> _itemStackArea;
    float _duration = 0;
    ItemInfo* _item = nullptr;
    ItemInfo* _requireItem = nullptr;
    int _productAmount = 1;
    int _requireAmount = 0;
    int _placedAmount = 0;
    bool _isProgressing = false;
    // The amounts of the running cycle, taken when it started.
    Cycle _cycle;
};

} // namespace game
