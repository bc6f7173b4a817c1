/*
 * Turns inputs carried by the player into products on an output stack. PlaceRoutine raises the
 * placed count while the player stands in the zone; OnFrame polls CanProduce and starts a cycle,
 * whose delayed call ends in Product. That takes the inputs off the count and stacks the goods,
 * after which the next frame may start another cycle. Load runs the same Product step for cycles
 * missed while away, so playing and restoring share one set of rules for inputs and output.
 */
#include "game/world/sites/factory/Factory.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/text/EnumNames.hpp"
#include "engine/text/Format.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/system/GameClock.hpp"
#include "game/system/TransformExtension.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/factory/IFactoryBoard.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/SlotKey.hpp"
#include "game/world/stage/save/SlotRecords.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Factory);

void Factory::Initialize(const SpecItem* product, int maxAmount) {
    engine::Object* self = GetObject();
    _itemStackArea = self->GetComponentInChildren<ItemStackArea>(true);
    const ITEM_TYPE type = product ? product->itemType : ItemType;
    if (ItemStackArea* stack = _itemStackArea.Get()) stack->InitializeStack(type, maxAmount);
    GameManager::RegisterSave(SaveKey(), this);
}

std::string Factory::SaveKey() const {
    const ITEM_TYPE type = _item ? _item->ItemType() : ItemType;
    return SlotKey::Factory(type, GameManager::CurrentStageID());
}

void Factory::RefreshSpec(const SpecItem* product, const SpecItem* input, int requireAmount, float duration,
                          int productAmount) {
    ItemInfoManager* items = GameManager::Item();
    _item = product && items ? items->GetItem(product->itemType) : nullptr;
    _requireItem = input && items ? items->GetItem(input->itemType) : nullptr;
    _duration = duration;
    _productAmount = productAmount;
    // The given amount is per product, while the stored one is per cycle: 2 inputs per product and
    // 3 products make 6 inputs a cycle.
    _requireAmount = requireAmount * productAmount;
    if (IFactoryBoard* board = Board()) {
        board->Initialize(input ? input->itemType : ITEM_TYPE::TOMATO, product ? product->itemType : ItemType,
                          _requireAmount, _productAmount);
        // Shows the inputs already placed against the new amounts, since a change of level keeps
        // them.
        board->Place(_placedAmount);
    }
}

IFactoryBoard* Factory::Board() const {
    engine::Object* o = _uiFactory.Get();
    if (!o) return nullptr;
    // The board is found by its interface, so different board components can serve; the first
    // match is used.
    for (const auto& c : o->Components())
        if (auto* board = dynamic_cast<IFactoryBoard*>(c.get())) return board;
    return nullptr;
}

engine::Transform& Factory::WorkerTransform() {
    // Without a worker the factory's own transform stands in, so inputs still have a target and
    // products a starting point.
    engine::Animator* worker = _workerAnimator.Get();
    return worker ? worker->GetTransform() : GetTransform();
}

void Factory::SetProducing(bool on) {
    if (engine::Animator* worker = _workerAnimator.Get()) worker->SetBool(_triggerName, on);
}

// Writing the time test as !(_duration > 0) also refuses NaN, which a plain _duration <= 0 would
// let through.
bool Factory::CanProduce() const {
    // A cycle that needs no inputs or no time would run without end.
    if (_isProgressing || _requireAmount <= 0 || !(_duration > 0)) return false;
    const ItemStackArea* stack = _itemStackArea.Get();
    return _placedAmount >= _requireAmount && stack && !stack->IsFull();
}

void Factory::OnFrame() {
    if (CanProduce()) StartProduct();
}

void Factory::StartProduct() {
    SetProducing(true);
    // Blocks CanProduce until Product clears it, so OnFrame cannot start a second cycle over the
    // same inputs.
    _isProgressing = true;
    _cycle = CurrentCycle();
    if (IFactoryBoard* board = Board()) board->StartProgress(_duration);
    GetWorld().AddDelayedCall(
        this, [this] { Product(); }, _duration, false);
}

void Factory::Product() {
    Product(_isProgressing ? _cycle : CurrentCycle());
}

void Factory::Product(Cycle cycle) {
    // Inputs are used up at the end of a cycle, not at its start, so a save made during a cycle
    // still counts them as placed.
    _placedAmount -= cycle.requireAmount;
    if (IFactoryBoard* board = Board()) board->Place(_placedAmount);
    _isProgressing = false;
    ItemStackArea* stack = _itemStackArea.Get();
    const engine::Vec3 at = WorkerTransform().Position() + engine::Vec3(0, 1, 0);
    for (int i = 0; i < cycle.productAmount && _item; ++i) {
        ItemBehaviour* good = _item->GetPoolItem();
        // When the pool has no good to give, the rest of this cycle's products are skipped; the
        // inputs are already used.
        if (!good) break;
        good->GetObject()->SetActive(true);
        TransformExtension::ResetWorldSpace(good->GetTransform(), at);
        // A good the stack has no room for goes back to its pool.
        if (!stack || !stack->AddItem(good)) good->GetObject()->SetActive(false);
    }
    SetProducing(false);
}

void Factory::OnPlayerEnter(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerEnter(player);
    StartRoutine(PlaceRoutine());
}

void Factory::OnPlayerExit(PlayerBehaviour* /*player*/) {
    _isPlayerEnter = false;
    StopAllRoutines();
}

engine::Routine Factory::PlaceRoutine() {
    const float wait = GameManager::Config().ITEM_PICK_SPEED;
    for (;;) {
        // Player, load and input kind are looked up anew after each wait, because any of them may
        // have changed in the meantime.
        auto* player = dynamic_cast<PlayerBehaviour*>(_player.Get());
        game::CarryModule* carry = player ? player->CarryModule() : nullptr;
        if (!_isPlayerEnter || !carry || !_requireItem || carry->CarryingAmount() <= 0 ||
            !carry->HasItem(_requireItem->ItemType()))
            co_return;
        ItemBehaviour* good = nullptr;
        if (!carry->TryPickItem(_requireItem->ItemType(), good) || !good) co_return;
        // The good may be gone before its flight ends, so the callback holds a Ref and hides the
        // good only if it still exists.
        engine::Ref<ItemBehaviour> flying(good);
        good->BezierTarget(&WorkerTransform(), [flying] {
            if (ItemBehaviour* g = flying.Get()) g->GetObject()->SetActive(false);
        });
        // Counted when the good takes off, not when it lands, so a cycle can start while it is
        // still in the air. The count has no upper limit; surplus inputs wait for later cycles.
        ++_placedAmount;
        if (IFactoryBoard* board = Board()) board->Place(_placedAmount);
        WorldFeedback::PlaySound("PickUp", 0.25f);
        if (carry->CarryingAmount() <= 0) co_return;
        co_await engine::Seconds(wait);
    }
}

int64_t Factory::ClockNow() const {
    return GameClock::UnixTimeNow();
}

std::string Factory::Save() {
    // The time only matters to the catch-up of placed inputs; an empty
    // factory keeps a steady payload, so an idle stage is not "changed".
    return SaveRecord::Write(FactorySaveInfo{_placedAmount, _placedAmount > 0 ? ClockNow() : int64_t{0}});
}

void Factory::Load(const std::string& payload, ReadReport& report) {
    FactorySaveInfo info;
    // A payload that cannot be read leaves the placed count as it was.
    if (!SaveRecord::Read(payload, info, SaveKey(), report)) return;
    _placedAmount = info.Placed;
    // Both times lie within the clock's range, so the difference cannot overflow.
    const int64_t elapsed = ClockNow() - info.LastTime;
    // No cycle for a clock that went back, or for a cycle without time or inputs.
    long long cycles = 0;
    // The smaller of two limits, time and inputs. After 100 s away with a 30 s cycle, 10 placed
    // inputs and 4 per cycle, time allows 3 cycles and inputs 2, so at most 2 run and 2 inputs
    // remain. The tests for values above 0 also guard both divisions.
    if (elapsed > 0 && _duration > 0 && _requireAmount > 0)
        cycles =
            std::min<long long>(static_cast<long long>(std::floor(static_cast<double>(elapsed) / _duration)),
                                _placedAmount / _requireAmount);
    // As while playing, a cycle starts only while the stack has room, and
    // the inputs of the cycles that could not run stay placed.
    const ItemStackArea* stack = _itemStackArea.Get();
    for (long long i = 0; i < cycles && stack && !stack->IsFull(); ++i)
        Product(CurrentCycle());
    // Needed even when no cycle ran, as the board would otherwise not show the restored count.
    if (IFactoryBoard* board = Board()) board->Place(_placedAmount);
}

} // namespace game
