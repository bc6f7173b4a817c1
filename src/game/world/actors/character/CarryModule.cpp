/*
 * Keeps the goods a character carries in a pile of crates, the last one in the list being the top.
 * AddItem and TryPickItem are the two ways single goods enter and leave; both change the crates,
 * the total and the count per kind together, then update the animation and the "full" sign and
 * raise OnCarryingChanged. Restoring saved goods goes through AddItem as well, so it follows the
 * same path. OnFrame places the pile anew each frame.
 */
#include "game/world/actors/character/CarryModule.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"
#include "game/system/Upward.hpp"
#include "game/world/actors/character/AnimationModule.hpp"
#include "game/world/actors/character/CharacterBehaviour.hpp"
#include "game/world/stage/item/CrateBehaviour.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CarryModule);

void CarryModule::Initialize() {
    CharacterModuleBase::Initialize();
    // Crates and counts per kind are emptied by Clear, which CharacterBehaviour::InitModules calls
    // once the modules are initialised.
    _carryingItemAmount = 0;
}

engine::Transform& CarryModule::Storage() const {
    if (engine::Object* o = StorageTransform.Get()) return o->GetTransform();
    return GetTransform();
}

bool CarryModule::HasFreeSpace() const {
    const CharacterBehaviour* owner = Owner();
    // Without an owner there is no capacity to compare with, so only an add that ignores space
    // gets through.
    return owner && _carryingItemAmount < owner->Stat.CarryAmount;
}

int CarryModule::CountOf(ITEM_TYPE itemType) const {
    for (const auto& [type, count] : _carryingDictionary)
        if (type == itemType) return count;
    return 0;
}

CrateBehaviour* CarryModule::GetCrate(int index) const {
    if (index < 0 || index >= CrateCount()) return nullptr;
    return _crates[static_cast<size_t>(index)].Get();
}

void CarryModule::AddCount(ITEM_TYPE itemType, int delta) {
    for (auto& [type, count] : _carryingDictionary)
        if (type == itemType) {
            count += delta;
            return;
        }
    _carryingDictionary.emplace_back(itemType, delta);
}

bool CarryModule::AddItem(ItemBehaviour* item, bool useAnimation, bool ignoreSpace) {
    if (!item) return false;
    if (!HasFreeSpace() && !ignoreSpace) return false;

    // A carried crate that can still take the good is used first; a new one is fetched only when
    // there is none.
    CrateBehaviour* crate = CrateBehaviour::FirstStackable(_crates, item);
    if (!crate) {
        ItemInfoManager* items = GameManager::Item();
        crate = items ? items->GetItemCrate() : nullptr;
        if (!crate) {
            engine::Log::Error("[CarryModule] no crate to carry goods in on " + GetObject()->Path());
            return false;
        }
        crate->Initialize(&Storage(), item->ItemType());
        if (!crate->IsStackable(item)) {
            // A crate template without slots could never take a good.
            engine::Log::Error("[CarryModule] the crate template has no item slots");
            // The crate is not in _crates yet, so the module's own Clear would not reach it; it
            // has to be cleared here.
            crate->Clear();
            return false;
        }
        _crates.emplace_back(crate);
    }
    crate->GetObject()->SetActive(true);
    crate->AddItem(item, useAnimation);

    AddCount(item->ItemType(), 1);
    ++_carryingItemAmount;
    SetCarryingAnimation(true);
    // The test runs after the count went up, so the sign appears with the good that fills the last
    // place: at capacity 3, the third good gives 3 < 3, which is false.
    if (HasFreeSpace())
        ReleaseFullBubble();
    else
        ShowFullBubble();
    OnCarryingChanged.Emit();
    return true;
}

bool CarryModule::HasItem(ITEM_TYPE itemType) const {
    if (_carryingItemAmount <= 0) return false;
    for (const auto& c : _crates)
        if (const CrateBehaviour* crate = c.Get(); crate && crate->ItemType == itemType && !crate->IsEmpty())
            return true;
    return false;
}

bool CarryModule::TryPickItem(ITEM_TYPE itemType, ItemBehaviour*& item) {
    item = nullptr;
    if (_carryingItemAmount <= 0) return false;

    bool picked = false;
    // The search goes from the top down. Erasing inside the loop is sound because the loop ends
    // right after a successful pick.
    for (int i = CrateCount() - 1; i >= 0; --i) {
        CrateBehaviour* crate = _crates[static_cast<size_t>(i)].Get();
        if (!crate || crate->ItemType != itemType) continue;
        if (!crate->TryPickItem(item)) continue;
        AddCount(itemType, -1);
        --_carryingItemAmount;
        if (crate->IsEmpty()) {
            // An emptied crate may sit in the middle of the pile; once it is out of the list,
            // OnFrame lets the crates above it sink into the gap.
            _crates.erase(_crates.begin() + i);
            crate->Clear();
        }
        picked = true;
        break;
    }

    ReleaseFullBubble();
    if (_carryingItemAmount == 0) SetCarryingAnimation(false);
    OnCarryingChanged.Emit();
    return picked;
}

bool CarryModule::TryPickAnyItem(ItemBehaviour*& item) {
    item = nullptr;
    if (_crates.empty()) return false;
    CrateBehaviour* top = _crates.back().Get();
    if (!top) return false;
    // The search starts at the top crate, so asking for that crate's kind tries it first.
    return TryPickItem(top->ItemType, item);
}

void CarryModule::Clear() {
    for (auto& c : _crates)
        if (CrateBehaviour* crate = c.Get()) crate->Clear();
    _crates.clear();
    _carryingItemAmount = 0;
    // The entries stay in place at 0, which keeps the order in which kinds were first carried.
    for (auto& entry : _carryingDictionary)
        entry.second = 0;
}

void CarryModule::InitializeSaved(const ItemCounts& saved) {
    ItemInfoManager* items = GameManager::Item();
    for (const auto& [type, count] : saved) {
        if (count <= 0) continue;
        ItemInfo* info = items ? items->GetItem(type) : nullptr;
        if (!info) {
            engine::Log::Error("[CarryModule] no item asset for saved goods of kind " +
                               engine::EnumToString(type));
            continue;
        }
        for (int i = 0; i < count; ++i) {
            ItemBehaviour* good = info->GetPoolItem();
            // Running out of pooled goods ends this kind only; the loop goes on with the next
            // saved kind.
            if (!good) break;
            AddItem(good, false, true);
        }
    }
}

void CarryModule::OnFrame() {
    if (_crates.empty()) return;
    const engine::Vec3 base = Storage().Position();
    float height = 0;
    for (auto& c : _crates) {
        CrateBehaviour* crate = c.Get();
        if (!crate) continue;
        // Each crate stands on the summed heights of those below: heights of 0.5, 0.4 and 0.4 give
        // offsets 0, 0.5 and 0.9. The offset follows the world's up axis, so the pile stays
        // upright however the character is turned.
        crate->GetTransform().SetPosition(base + engine::math::kUp * height);
        height += crate->Height;
    }
}

void CarryModule::SetCarryingAnimation(bool carrying) {
    if (CharacterBehaviour* owner = Owner())
        if (AnimationModule* anim = owner->GetModule<AnimationModule>()) anim->SetBoolCarrying(carrying);
}

void CarryModule::ShowFullBubble() {
    // A sign already held is used again, since adds beyond the capacity come here repeatedly while
    // the carry is full.
    if (!_uiBubbleFull) _uiBubbleFull = Upward<IItemBubbles>(GetWorld()).GetFullBubble();
    IFullBubble* bubble = IItemBubbles::As<IFullBubble>(_uiBubbleFull.Get());
    if (!bubble) return;
    CharacterBehaviour* owner = Owner();
    bubble->InitializeBubble(owner ? &owner->GetTransform() : &GetTransform(), true);
    _uiBubbleFull->GetObject()->SetActive(true);
}

void CarryModule::ReleaseFullBubble() {
    // A pooled sign is free again once closed: it is dropped at once.
    if (IFullBubble* bubble = IItemBubbles::As<IFullBubble>(_uiBubbleFull.Get())) bubble->Close();
    _uiBubbleFull.Reset();
}

} // namespace game
