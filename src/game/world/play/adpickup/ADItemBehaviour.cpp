/*
 * Hands a farm's goods to the player as an ad reward. Initialize sets the kind and makes the box a
 * trigger, SpawnADItem shows the pickup with a fresh amount, and OnRewarded starts a routine that
 * moves pooled goods into the player's carry, one a frame. _rewarding spans that routine and keeps
 * a second reward from starting.
 */
#include "game/world/play/adpickup/ADItemBehaviour.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/text/EnumNames.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ADItemBehaviour);

void ADItemBehaviour::Initialize(ITEM_TYPE itemType, int amount) {
    _itemType = itemType;
    _itemAmount = amount;
    if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->SetTrigger(true);
    InteractBeviour::Initialize();
}

void ADItemBehaviour::SpawnADItem(int amount) {
    GetObject()->SetActive(true);
    _itemAmount = amount;
    if (IPickupLabel* label = Label()) label->ShowItem(_itemType, _itemAmount);
    SetZoneEnabled(true);
    GetTransform().SetLocalScale(engine::Vec3(0.7f));
    StartMotion();
}

void ADItemBehaviour::OnRewarded() {
    // Checked before the telemetry call, so a repeated reward or one for a hidden pickup is not
    // reported either.
    if (_rewarding || !IsShown()) return;
    Upward<ITelemetry>(GetWorld()).SendAdRewarded("ITEM_" + engine::EnumToString(_itemType));
    _rewarding = true;
    StartRoutine(RewardRoutine());
}

engine::Routine ADItemBehaviour::RewardRoutine() {
    SetLabelOpen(false);
    SetZoneEnabled(false);
    ItemInfoManager* items = GameManager::Item();
    ItemInfo* info = items ? items->GetItem(_itemType) : nullptr;
    for (int i = 0; i < _itemAmount; ++i) {
        // Player and carry are looked up on every pass, because the loop runs across frames and
        // either may be missing by then.
        PlayerBehaviour* player = GameManager::Player();
        CarryModule* carry = player ? player->CarryModule() : nullptr;
        ItemBehaviour* good = info && carry ? info->GetPoolItem() : nullptr;
        if (good) {
            good->GetObject()->SetActive(true);
            engine::Transform& t = good->GetTransform();
            t.SetPosition(GetTransform().Position());
            t.SetLocalScale(engine::Vec3(1));
            carry->AddItem(good, true, true);
        }
        // The wait comes whether or not a good was handed over: an amount of 3 without a carry
        // still takes three frames and gives nothing.
        co_await engine::NextFrame();
    }
    _rewarding = false;
    StopMotion();
    GetObject()->SetActive(false);
}

} // namespace game
