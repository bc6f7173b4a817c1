/*
 * Keeps a limited pile of goods of one kind and hands them one by one to the player standing in
 * the zone. InitializeStack must run first: without a pile AddItem refuses and StackAmount is 0.
 * AddItem fills the pile and raises the "full" sign at the limit, while OnFrame starts
 * PickingRoutine, which moves goods to the player's carry module until one side gives out. A save
 * holds the bare count, and Load rebuilds the pile from pooled goods through the same AddItem.
 */
#include "game/world/sites/stack/ItemStackArea.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/text/EnumNames.hpp"
#include "engine/text/Format.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/system/Upward.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/stack/CrateStackBehaviour.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/feedback/WorldGuide.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/SlotKey.hpp"
#include "game/world/stage/save/SlotRecords.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ItemStackArea);

void ItemStackArea::InitializeStack(ITEM_TYPE itemType, int maxAmount) {
    _itemType = itemType;

    // A repeated call replaces the pile. The old one is destroyed first, so its goods do not count
    // towards the new one.
    if (CrateStackBehaviour* old = _stack.Get()) GetWorld().Destroy(old->GetObject());
    engine::Object* pile = GetWorld().CreateObject("CrateStack", GetObject());
    engine::Transform& pt = pile->GetTransform();
    pt.SetLocalPosition(engine::Vec3(0));
    pt.SetLocalRotation(engine::math::Identity());
    pt.SetLocalScale(engine::Vec3(1.5f));
    CrateStackBehaviour* stack = pile->AddComponent<CrateStackBehaviour>();
    _stack = stack;
    stack->Initialize(itemType, false);

    _maxStackAmount = maxAmount;

    // The stack keeps a "full" sign of its own for its whole life.
    if (!_bubbleFull) _bubbleFull = Upward<IItemBubbles>(GetWorld()).CreateFullBubble();
    if (IFullBubble* bubble = IItemBubbles::As<IFullBubble>(_bubbleFull.Get())) {
        bubble->InitializeBubble(&GetTransform(), false);
        _bubbleFull->GetObject()->SetActive(false);
    }

    GetObject()->SetActive(true);
    // Registering restores the slot, so it has to stay last. SaveKey needs _itemType, and Load
    // adds goods through AddItem, which refuses them while there is no pile or the limit is still
    // 0.
    GameManager::RegisterSave(SaveKey(), this);
}

std::string ItemStackArea::SaveKey() const {
    return SlotKey::Stack(GameManager::CurrentStageID(), _itemType);
}

int ItemStackArea::StackAmount() const {
    const CrateStackBehaviour* stack = _stack.Get();
    return stack ? stack->StackAmount() : 0;
}

bool ItemStackArea::AddItem(ItemBehaviour* item) {
    CrateStackBehaviour* stack = _stack.Get();
    if (!item || !stack || StackAmount() >= _maxStackAmount) return false;
    stack->AddItem(item);
    // Checked again after the good is in, so the sign appears with the very good that reaches the
    // limit. The count bubble gives way to it.
    if (StackAmount() >= _maxStackAmount) {
        if (IFullBubble* bubble = IItemBubbles::As<IFullBubble>(_bubbleFull.Get())) {
            _bubbleFull->GetObject()->SetActive(true);
            bubble->Shake();
        }
        stack->CloseBubble();
    }
    return true;
}

std::string ItemStackArea::Save() {
    return SaveRecord::Write(StackSaveInfo{StackAmount()});
}

void ItemStackArea::Load(const std::string& payload, ReadReport& report) {
    StackSaveInfo info;
    if (!SaveRecord::Read(payload, info, SaveKey(), report)) return;
    // Goods beyond the limit would not be stacked: the count is held to it.
    const int most = std::max(_maxStackAmount, 0);
    // With a limit of 60 a saved 75 becomes 60 and is reported. A negative count passes this check
    // and simply adds nothing in the loop below.
    if (info.Count > most) {
        report.repairs.push_back(engine::Format("{0}: {1} goods, more than the stack holds; {2} is used",
                                                SaveKey(), info.Count, most));
        info.Count = most;
    }
    ItemInfoManager* items = GameManager::Item();
    ItemInfo* item = items ? items->GetItem(_itemType) : nullptr;
    if (!item) return;
    for (int i = 0; i < info.Count && StackAmount() < _maxStackAmount; ++i) {
        ItemBehaviour* good = item->GetPoolItem();
        if (!good) break;
        good->GetTransform().SetPosition(GetTransform().Position());
        AddItem(good);
    }
}

// Polled per frame instead of started on entry, so goods produced while the player is already
// standing here are handed over too.
void ItemStackArea::OnFrame() {
    if (_isPicking || !_isPlayerEnter || StackAmount() <= 0) return;
    if (_pickingRoutine) StopRoutine(_pickingRoutine);
    _pickingRoutine = StartRoutine(PickingRoutine());
}

void ItemStackArea::OnDeactivate() {
    // Switching off stops the hand-over routine; the next arrival starts a new one.
    InteractBeviour::OnDeactivate();
    _isPicking = false;
}

void ItemStackArea::OnDestroyed() {
    // The "full" sign is the stack's own.
    if (engine::Component* bubble = _bubbleFull.Get()) GetWorld().Destroy(bubble->GetObject());
}

// Each round looks up player, carry module and pile afresh, because any of them may have gone
// during the wait. The first good changes hands without a delay.
engine::Routine ItemStackArea::PickingRoutine() {
    const float wait = GameManager::Config().ITEM_PICK_SPEED;
    _isPicking = true;
    if (engine::Component* bubble = _bubbleFull.Get()) bubble->GetObject()->SetActive(false);
    for (;;) {
        auto* player = dynamic_cast<PlayerBehaviour*>(_player.Get());
        game::CarryModule* carry = player ? player->CarryModule() : nullptr;
        CrateStackBehaviour* stack = _stack.Get();
        ItemBehaviour* good = nullptr;
        // TryPickItem has to stay behind the other checks: it takes the good off the pile, so it
        // may run only once the player is known to have room for it.
        if (!stack || stack->IsEmpty() || !_isPlayerEnter || !carry || !carry->HasFreeSpace() ||
            !stack->TryPickItem(good) || !good) {
            // Cleared before leaving, otherwise OnFrame would never start another hand-over.
            _isPicking = false;
            co_return;
        }
        carry->AddItem(good, false, false);
        WorldFeedback::Vibrate(25);
        ItemInfoManager* items = GameManager::Item();
        if (ItemInfo* info = items ? items->GetItem(good->ItemType()) : nullptr; info && info->Spec)
            WorldGuide::Progress(QUEST_TYPE::FARM, info->Spec->id, 1);
        WorldFeedback::PlaySound("PickUp", 0.5f);
        WorldGuide::ShowIndicatorOnSell();
        co_await engine::Seconds(wait);
    }
}

} // namespace game
