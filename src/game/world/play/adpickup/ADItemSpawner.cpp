/*
 * Creates and removes one buff pickup at this spot. It registers with the ad pickup manager on
 * start; the manager then calls Despawn on its spawners and TrySpawnADItem on one of them. A false
 * result tells the manager to try again sooner.
 */
#include "game/world/play/adpickup/ADItemSpawner.hpp"

#include "engine/core/Document.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "game/system/RandomExtension.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/play/adpickup/ADItemManager.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ADItemSpawner);

void ADItemSpawner::OnStart() {
    if (ADItemManager* manager = GameManager::ADItem()) manager->Register(this);
}

bool ADItemSpawner::TrySpawnADItem() {
    const BUFF_TYPE type = RandomExtension::Next(0, 2) == 0 ? BUFF_TYPE::POWER_UP : BUFF_TYPE::MOVE_SPEED;
    UserBuff* buffs = UserDataManager::Buff();
    if (buffs && buffs->GetBuff(type).IsActive) return false;
    ItemInfoManager* items = GameManager::Item();
    const engine::TemplateRef templ = items ? items->GetBuffItem(type) : engine::TemplateRef();
    if (!templ) return false;
    engine::Object* pickup =
        GetWorld().Instantiate(templ, GetTransform().Position(), engine::Quat(1, 0, 0, 0));
    if (!pickup) return false;
    pickup->GetTransform().SetLocalScale(engine::Vec3(0.7f));
    // Replaces the earlier reference without destroying its pickup, so Despawn has to run first,
    // as the manager's buff cycle does.
    _goBuffItem = pickup;
    return true;
}

void ADItemSpawner::Despawn() {
    // The pickup may already be gone, in which case only the reference is reset.
    if (engine::Object* pickup = _goBuffItem.Get()) GetWorld().Destroy(pickup);
    _goBuffItem.Reset();
}

} // namespace game
