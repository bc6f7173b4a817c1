/*
 * Piles goods in crates and shows their number in a bubble. Goods fill crates up to
 * MaxCrateAmount; beyond that they are only counted in _additionalAmount. _stackItemAmount covers
 * both kinds. Picking uses up the counted goods first and then empties crates from the top.
 * Initialize has to run first, because it sets the kind that counted goods are turned back into.
 */
#include "game/world/sites/stack/CrateStackBehaviour.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/system/Upward.hpp"
#include "game/world/stage/item/CrateBehaviour.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CrateStackBehaviour);

void CrateStackBehaviour::Initialize(ITEM_TYPE itemType, bool isCounter) {
    _stackItemAmount = 0;
    _additionalAmount = 0;
    _itemType = itemType;
    _isCounter = isCounter;
    // Crates are cleared before the list drops them, so a second call starts with an empty pile.
    for (auto& crate : _crates)
        if (CrateBehaviour* c = crate.Get()) c->Clear();
    _crates.clear();

    // The bubble is fetched once and kept for later calls.
    if (!_stackBubble) _stackBubble = Upward<IItemBubbles>(GetWorld()).GetStackBubble();
    if (IStackBubble* bubble = IItemBubbles::As<IStackBubble>(_stackBubble.Get())) {
        bubble->InitializeItem(itemType, &GetTransform());
        engine::Transform& bt = _stackBubble->GetTransform();
        // The offset is added to the position the bubble has after InitializeItem, so this step
        // has to follow it.
        bt.SetPosition(bt.Position() + engine::math::kForward * 0.6f);
        bt.SetLocalScale(engine::Vec3(0.7f));
    }
}

CrateBehaviour* CrateStackBehaviour::GetCrate(int index) const {
    if (index < 0 || index >= CrateCount()) return nullptr;
    return _crates[static_cast<size_t>(index)].Get();
}

void CrateStackBehaviour::AddItem(ItemBehaviour* item) {
    if (!item) return;
    CrateBehaviour* last = _crates.empty() ? nullptr : _crates.back().Get();
    // Overflow starts only when the crate limit is reached and the last crate is full. With a
    // limit of 3, goods still go into the third crate while it has room.
    if (static_cast<int>(_crates.size()) >= MaxCrateAmount && last && last->IsFull()) {
        // Overflow: the good flies into the top crate and is only counted.
        engine::Ref<ItemBehaviour> good(item);
        // The callback holds a handle and not the bare pointer, because the good may be gone by
        // the time the flight ends.
        item->BezierTarget(&last->GetTransform(), [good] {
            if (ItemBehaviour* i = good.Get()) i->GetObject()->SetActive(false);
        });
        ++_additionalAmount;
    } else {
        CrateBehaviour* crate = CrateBehaviour::FirstStackable(_crates, item);
        if (!crate) {
            ItemInfoManager* items = GameManager::Item();
            // Piles at a counter use a different crate template from other piles.
            crate = items ? (_isCounter ? items->GetItemCrate() : items->GetStackCrate()) : nullptr;
            if (!crate) {
                engine::Log::Error("[CrateStack] no crate template to pile goods on " + GetObject()->Path());
                item->GetObject()->SetActive(false);
                // Returning here skips the count below, so a good that found no crate is not
                // counted as stock.
                return;
            }
            crate->Initialize(&GetTransform(), item->ItemType());
            _crates.emplace_back(crate);
        }
        crate->AddItem(item, true);
        Regroup();
    }
    ++_stackItemAmount;
    RefreshBubble(false);
}

bool CrateStackBehaviour::TryPickItem(ItemBehaviour*& item) {
    item = nullptr;
    if (_stackItemAmount <= 0) return false;

    bool picked = false;
    if (_additionalAmount > 0) {
        // Counted goods have no object of their own in the pile, so one is drawn from the item
        // pool and placed at the pile. With 2 of them, the first two picks leave the crates
        // untouched.
        --_additionalAmount;
        --_stackItemAmount;
        ItemInfoManager* items = GameManager::Item();
        ItemInfo* info = items ? items->GetItem(_itemType) : nullptr;
        item = info ? info->GetPoolItem() : nullptr;
        if (item) item->GetTransform().SetPosition(GetTransform().Position());
        picked = item != nullptr;
    } else {
        // The search runs from the top crate down and skips crates that give nothing.
        for (int i = CrateCount() - 1; i >= 0; --i) {
            CrateBehaviour* crate = _crates[static_cast<size_t>(i)].Get();
            if (!crate || !crate->TryPickItem(item)) continue;
            --_stackItemAmount;
            if (crate->IsEmpty()) {
                crate->Clear();
                // Erasing inside the loop works because the loop ends right after it.
                _crates.erase(_crates.begin() + i);
            }
            picked = true;
            break;
        }
    }
    RefreshBubble(true);
    return picked;
}

// Only hides the bubble; the count is kept, and the next added good shows it again.
void CrateStackBehaviour::CloseBubble() {
    if (engine::Component* bubble = _stackBubble.Get()) bubble->GetObject()->SetActive(false);
}

// Stacks crates by their summed heights: three crates of height 0.5 sit at 0, 0.5 and 1.0. Crates
// that are gone add no height, so they leave no gap.
void CrateStackBehaviour::Regroup() {
    float height = 0;
    for (auto& c : _crates) {
        CrateBehaviour* crate = c.Get();
        if (!crate) continue;
        crate->GetTransform().SetLocalPosition(engine::math::kUp * height);
        height += crate->Height;
    }
}

void CrateStackBehaviour::RefreshBubble(bool closeWhenEmpty) {
    IStackBubble* bubble = IItemBubbles::As<IStackBubble>(_stackBubble.Get());
    if (!bubble) return;
    // Only picking asks for closing. The bubble is given the final amount before it closes.
    if (closeWhenEmpty && _stackItemAmount <= 0) {
        bubble->SetStackAmount(_stackItemAmount);
        bubble->Close();
        return;
    }
    _stackBubble->GetObject()->SetActive(true);
    bubble->SetStackAmount(_stackItemAmount);
}

void CrateStackBehaviour::OnDestroyed() {
    // The count bubble belongs to the pile.
    if (engine::Component* bubble = _stackBubble.Get()) GetWorld().Destroy(bubble->GetObject());
}

} // namespace game
