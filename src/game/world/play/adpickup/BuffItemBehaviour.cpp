/*
 * Turns a watched ad into a timed buff. Initialize stores the buff and its duration, fills the
 * label and starts the motion; OnRewarded hands the same duration to the player's buffs and to the
 * item manager, then hides the pickup.
 */
#include "game/world/play/adpickup/BuffItemBehaviour.hpp"

#include "engine/core/Object.hpp"
#include "engine/text/EnumNames.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/play/adpickup/ADItemManager.hpp"
#include "game/world/stage/manager/GameConfig.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(BuffItemBehaviour);

void BuffItemBehaviour::OnStart() {
    ADPickupBase::OnStart();
    Initialize(_buffType, GameManager::Config().AD_BUFF_ITEM_DURATION);
}

void BuffItemBehaviour::Initialize(BUFF_TYPE buffType, int duration) {
    _buffType = buffType;
    _duration = duration;
    if (IPickupLabel* label = Label()) label->ShowBuff(buffType, duration);
    InteractBeviour::Initialize();
    StartMotion();
}

void BuffItemBehaviour::OnRewarded() {
    // The last step below hides the object, so a second reward arriving for the same showing stops
    // here and the buff isn't granted twice.
    if (!IsShown()) return;
    Upward<ITelemetry>(GetWorld()).SendAdRewarded("BUFF_" + engine::EnumToString(_buffType));
    SetLabelOpen(false);
    if (UserBuff* buffs = UserDataManager::Buff()) buffs->ActiveBuff(_buffType, _duration);
    if (ADItemManager* manager = GameManager::ADItem()) manager->SetActiveBuff(static_cast<float>(_duration));
    StopMotion();
    GetObject()->SetActive(false);
}

} // namespace game
