/*
 * Adds up real frame time and, once per interval, saves if the player data or the world slots have
 * changed.
 */
#include "game/world/stage/manager/AutoSave.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/SaveManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(AutoSave);

void AutoSave::OnFrame() {
    _sinceCheck += engine::Time::UnscaledDeltaTime();
    if (_sinceCheck < kInterval) return;
    // Reset before the checks, so a skipped save waits a full interval; at 30.4 seconds the extra
    // 0.4 is dropped.
    _sinceCheck = 0;
    UserDataManager* data = UserDataManager::InstanceIfAny();
    if (!data || !data->IsLoaded) return;
    SaveManager* slots = GameManager::IsInited() ? GameManager::Save() : nullptr;
    if (data->ChangedSinceSave() || (slots && slots->ChangedSinceSave())) data->Save();
}

} // namespace game
