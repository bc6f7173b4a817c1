/*
 * Moves goods from the player's crates onto piles, one pile per kind, and from those piles to
 * queued customers, whose payment goes to the money stack. Entering the zone starts a routine that
 * feeds AddItemToStack at a fixed interval; leaving it stops that routine. Load goes through the
 * same AddItemToStack, so restored and carried goods follow one rule for claiming stack parents.
 * The waiting queues are keyed by the kind ordered, so a customer needs a requirement before
 * AddQueue. Piles, spawners and customers are held as Ref handles and checked for null before use.
 */
#include "game/world/sites/counter/Counter.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/SavedText.hpp"
#include "engine/text/Format.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/counter/CustomerBehaviour.hpp"
#include "game/world/sites/counter/CustomerSpawner.hpp"
#include "game/world/sites/counter/ItemRequirement.hpp"
#include "game/world/sites/stack/CrateStackBehaviour.hpp"
#include "game/world/sites/stack/MoneyStack.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/feedback/WorldGuide.hpp"
#include "game/world/stage/item/CrateBehaviour.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Counter);

void Counter::Active() {
    for (const auto& spawner : _customerSpawner)
        if (game::CustomerSpawner* s = spawner.Get()) s->Initialize(this);
}

// Any running unload is stopped before the new one starts, so two routines never empty the same
// crates side by side. A null player falls back on the stored _player.
void Counter::OnPlayerEnter(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerEnter(player);
    StopUnload();
    engine::Ref<CharacterBehaviour> character = player ? engine::Ref<CharacterBehaviour>(player) : _player;
    _unloadRoutine = StartRoutine(UnloadRoutine(character));
}

void Counter::OnPlayerExit(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerExit(player);
    StopUnload();
    // Stopping the routine means its closing lines don't run, so the flag is cleared here;
    // otherwise the counter would go on reporting that it is stacking.
    _isStacking = false;
}

void Counter::StopUnload() {
    if (_unloadRoutine) StopRoutine(_unloadRoutine);
    _unloadRoutine = {};
}

engine::Routine Counter::UnloadRoutine(engine::Ref<CharacterBehaviour> player) {
    CharacterBehaviour* character = player.Get();
    game::CarryModule* carry = character ? character->CarryModule() : nullptr;
    if (!carry || !carry->IsItemCarrying()) co_return;

    _isStacking = true;
    while (_isPlayerEnter) {
        // The routine sleeps between items and the character may be gone by the next pass, so it
        // is resolved again from the Ref each time instead of keeping the raw pointer.
        character = player.Get();
        carry = character ? character->CarryModule() : nullptr;
        if (!carry || !carry->IsItemCarrying()) break;
        // The top crate's kind comes off first; a kind with no place left stays carried.
        const CrateBehaviour* top = carry->GetCrate(carry->CrateCount() - 1);
        // Checked before anything is picked, so a refused kind never leaves the crates.
        if (top && !CanStack(top->ItemType)) {
            engine::Log::Warning(engine::Format(
                "[Counter] '{0}' has no stack parent left for {1}: the goods stay with the player",
                GetObject()->Path(), top->ItemType));
            break;
        }
        ItemBehaviour* item = nullptr;
        if (!carry->TryPickAnyItem(item) || !item) break;
        // The item is already out of the crates here, so a failure must hand it back or it would
        // belong to neither side.
        if (!AddItemToStack(item)) {
            carry->AddItem(item, false, true);
            break;
        }
        const SpecItem* row = SpecDataManager::Instance()->GetSpecItem(item->ItemType());
        WorldGuide::Progress(QUEST_TYPE::SELL, row ? row->id : 0, 1);
        WorldFeedback::PlaySound("PickUp", 0.25f);
        // Ends right after the last item instead of sleeping one more interval, so the stacking
        // flag drops at once.
        if (!carry->IsItemCarrying()) break;
        co_await engine::Seconds(GameManager::Config().ITEM_PICK_SPEED);
    }
    WorldGuide::ShowIndicatorOnSell();
    _isStacking = false;
}

CrateStackBehaviour* Counter::GetStack(ITEM_TYPE itemType) const {
    for (const auto& [kind, stack] : _crateStacks)
        if (kind == itemType) return stack.Get();
    return nullptr;
}

bool Counter::CanStack(ITEM_TYPE itemType) const {
    // With three stack parents and piles for two kinds, a new kind still fits (2 < 3); once it has
    // its pile, a fourth is refused while the first three go on being accepted.
    return GetStack(itemType) || _crateStacks.size() < _stackParents.size();
}

bool Counter::AddItemToStack(ItemBehaviour* item) {
    if (!item) return false;
    const ITEM_TYPE kind = item->ItemType();
    CrateStackBehaviour* stack = GetStack(kind);
    if (!stack) {
        // The next parent's index is the number of piles so far: with two piles, the new one goes
        // on parent 2. Entries aren't erased when a pile runs empty, so a kind keeps its place.
        const size_t index = _crateStacks.size();
        engine::Object* parent = index < _stackParents.size() ? _stackParents[index].Get() : nullptr;
        if (!parent) {
            engine::Log::Warning(engine::Format("[Counter] '{0}' has no stack parent {1} for a pile of {2}",
                                                GetObject()->Path(), index, kind));
            return false;
        }
        engine::Object* pile = GetWorld().CreateObject("CrateStack", parent);
        engine::Transform& t = pile->GetTransform();
        t.SetLocalPosition(engine::Vec3(0));
        t.SetLocalRotation(engine::math::Identity());
        t.SetLocalScale(engine::Vec3(STACK_SCALE));
        stack = pile->AddComponent<CrateStackBehaviour>();
        stack->Initialize(kind, true);
        _crateStacks.emplace_back(kind, stack);
    }
    stack->AddItem(item);
    return true;
}

bool Counter::TryPurchaseItem(ITEM_TYPE itemType, int /*remain*/, ItemBehaviour*& item) {
    item = nullptr;
    CrateStackBehaviour* stack = GetStack(itemType);
    if (!stack || !stack->TryPickItem(item) || !item) {
        item = nullptr;
        return false;
    }
    item->GetObject()->SetActive(false);
    return true;
}

void Counter::OnItemSell(const ItemRequirement& requirement) {
    if (game::MoneyStack* money = _moneyStack.Get())
        money->AddMoneyStack(requirement.UnitPrice(), requirement.AddItemAmount);
    for (const auto& spawner : _customerSpawner)
        if (game::CustomerSpawner* s = spawner.Get()) s->RefreshCustomerLine();
}

void Counter::AddQueue(CustomerBehaviour* customer) {
    if (!customer || !customer->Requirement()) return;
    _waitingDictionary[customer->Requirement()->RequireItemType].emplace_back(customer);
}

bool Counter::IsFirstCustomer(CustomerBehaviour* customer) {
    if (!customer || !customer->Requirement()) return false;
    auto& queue = _waitingDictionary[customer->Requirement()->RequireItemType];
    // Customers that are gone hold no place.
    while (!queue.empty() && !queue.front())
        queue.pop_front();
    return !queue.empty() && queue.front().Get() == customer;
}

// No requirement is needed, since all queues are searched; this works even after the customer's
// order was cleared. Handles to vanished customers are swept out too.
void Counter::RemoveQueue(CustomerBehaviour* customer) {
    if (!customer) return;
    // Wherever it stands, and in whichever queue: a customer left behind
    // would block its kind for everyone after it.
    for (auto& [kind, queue] : _waitingDictionary)
        std::erase_if(
            queue, [customer](const engine::Ref<CustomerBehaviour>& c) { return !c || c.Get() == customer; });
}

std::vector<CustomerBehaviour*> Counter::Queue(ITEM_TYPE itemType) const {
    std::vector<CustomerBehaviour*> out;
    auto it = _waitingDictionary.find(itemType);
    if (it != _waitingDictionary.end())
        for (const auto& c : it->second)
            if (c) out.push_back(c.Get());
    return out;
}

bool Counter::IsMoneyFullStack() const {
    const game::MoneyStack* money = _moneyStack.Get();
    return money && money->IsFull();
}

GoodsSaveInfo Counter::SerializeCounter() const {
    GoodsSaveInfo piles;
    for (const auto& [kind, pile] : _crateStacks) {
        const CrateStackBehaviour* stack = pile.Get();
        // An emptied pile is written with 0, and Load skips it. Saved as 3, 0, 2 and loaded onto a
        // counter with no piles, the third kind takes stack parent 1 instead of 2.
        piles.Set(kind, stack ? stack->StackAmount() : 0);
    }
    return piles;
}

void Counter::Load(const GoodsSaveInfo& piles) {
    ItemInfoManager* items = GameManager::Item();
    for (const auto& [kind, count] : piles.Counts) {
        if (count <= 0) continue;
        ItemInfo* info = items ? items->GetItem(kind) : nullptr;
        if (!info) {
            engine::Log::Error(engine::Format("[Counter] no item entry for the saved pile of {0}", kind));
            continue;
        }
        for (int i = 0; i < count; ++i) {
            ItemBehaviour* item = info->GetPoolItem();
            if (!item || !AddItemToStack(item)) break;
        }
    }
}

} // namespace game
