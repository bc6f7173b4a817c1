/*
 * Times the stage's ad pickups. Spawners and money pickups register themselves and are held as
 * references that may go null, so each pass skips the dead ones; Clear empties the lists. OnFrame
 * counts down two timers, one that starts a buff cycle and one that takes the shown money pickup
 * away again. SpawnMoneyItem is driven from outside and shows the money pickup nearest the player.
 */
#include "game/world/play/adpickup/ADItemManager.hpp"

#include <limits>

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Math.hpp"
#include "game/system/RandomExtension.hpp"
#include "game/world/play/adpickup/ADItemSpawner.hpp"
#include "game/world/play/adpickup/ADMoneyBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/stage/manager/GameConfig.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ADItemManager);

void ADItemManager::Initialize() {
    _buffItems.clear();
    _moneyBehaviours.clear();
    _buffItemTimer = static_cast<float>(GameManager::Config().AD_BUFF_ITEM_SPAWN_TIME);
}

void ADItemManager::Clear() {
    _buffItems.clear();
    _moneyBehaviours.clear();
    _adMoneyBehaviour.Reset();
    _moneySpawned = false;
}

void ADItemManager::Register(ADItemSpawner* spawner) {
    if (spawner) _buffItems.emplace_back(spawner);
}

void ADItemManager::Register(ADMoneyBehaviour* money) {
    if (money) _moneyBehaviours.emplace_back(money);
}

void ADItemManager::SpawnMoneyItem(int /*remainAmount*/) {
    if (!GameManager::IsADActive()) return;
    engine::Object* player = GameManager::PlayerObject();
    ADMoneyBehaviour* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : _moneyBehaviours) {
        ADMoneyBehaviour* money = ref.Get();
        if (!money) continue;
        // Every money pickup is hidden first, even when there is no player to measure from, in
        // which case none is shown afterwards.
        money->Hide();
        if (!player) continue;
        const float d =
            engine::math::Distance(money->GetTransform().Position(), player->GetTransform().Position());
        if (d < best) { // a tie keeps the one registered first
            best = d;
            nearest = money;
        }
    }
    if (!nearest) return;
    // The offer scales with the current gold value; the pickup itself rounds it up to a multiple
    // of ten.
    const float value =
        GameManager::Config().AD_MONEY_ITEM_VALUE * static_cast<float>(GameManager::GetGoldValue());
    nearest->SpawnADItem(value);
    _adMoneyBehaviour = nearest;
    _moneySpawned = true;
    _moneyItemTimer = static_cast<float>(GameManager::Config().AD_MONEY_ITEM_SPAWN_TIME);
}

void ADItemManager::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    _buffItemTimer -= dt;
    if (_buffItemTimer < 0) BuffCycle();
    if (_moneySpawned) {
        _moneyItemTimer -= dt;
        if (_moneyItemTimer < 0) {
            // A pickup whose reward is under way ignores this Hide and hides itself once its money
            // is claimed.
            if (ADMoneyBehaviour* money = _adMoneyBehaviour.Get()) money->Hide();
            _adMoneyBehaviour.Reset();
            _moneySpawned = false;
        }
    }
}

void ADItemManager::BuffCycle() {
    std::vector<ADItemSpawner*> spawners;
    for (const auto& ref : _buffItems)
        if (ADItemSpawner* s = ref.Get()) {
            // All spawners are emptied before one is picked, so buff pickups from an earlier cycle
            // do not pile up.
            s->Despawn();
            spawners.push_back(s);
        }
    ADItemSpawner* picked =
        spawners.empty()
            ? nullptr
            : spawners[static_cast<size_t>(RandomExtension::Next(0, static_cast<int>(spawners.size())))];
    // TrySpawnADItem comes last in the condition, so nothing is created while ads are inactive.
    // Any failure, including an empty list or a buff already running, brings the next cycle after
    // RETRY_TIME.
    if (GameManager::IsADActive() && picked && picked->TrySpawnADItem())
        _buffItemTimer = static_cast<float>(GameManager::Config().AD_BUFF_ITEM_SPAWN_TIME);
    else
        _buffItemTimer = RETRY_TIME;
}

} // namespace game
