/*
 * Gives each replaceable slot a default, so the player data can call a slot nobody has filled. The
 * defaults that need the clock or delayed calls hold the world by pointer, so they must not
 * outlive it. Callbacks stored by the default registration run again only when RunSecondTick is
 * called.
 */
#include "game/userdata/UserDataHooks.hpp"

#include <algorithm>
#include <cmath>

#include "game/system/EventManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/userdata/UserDataContainer.hpp"

namespace game {

UserDataHooks::UserDataHooks(engine::World& world) {
    engine::World* w = &world;
    notify = [](EVENT_TYPE type) {
        if (!SystemManager::InstanceIfAny()) return;
        if (EventManager* bus = SystemManager::Event()) bus->Notify(type);
    };
    unixTimeNow = [w] { return static_cast<int64_t>(std::floor(w->Clock().UtcNow())); };
    // Erasing before appending keeps one entry per key and moves a re-registered key to the end of
    // the order.
    registerSecondTick = [this](const void* key, std::function<void()> tick) {
        std::erase_if(_secondTicks, [key](const auto& entry) { return entry.first == key; });
        _secondTicks.emplace_back(key, tick);
        tick();
    };
    localNow = [w] {
        const auto seconds = static_cast<std::time_t>(std::floor(w->Clock().UtcNow()));
        std::tm local{};
        localtime_r(&seconds, &local);
        return local;
    };
    reportGuideProgress = [](UserDataContainer& data, QUEST_TYPE type, int flag, int amount) {
        data.Guide.Progress(type, flag, amount);
    };
    hideGuideArrow = [] {};
    pointGuideArrow = [] {};
    sendGuideClear = [](int) {};
    onWorkerUpgrade = [](int) {};
    openLevelUpPopup = [](int, int) {};
    afterGameSeconds = [w](float seconds, std::function<void()> action) {
        w->AddDelayedCall(nullptr, std::move(action), seconds, false);
    };
    destroyBanner = [] {};
    isLoggedIn = [] { return false; };
    backendId = [] { return std::string(); };
    // Answers before the call returns, so a caller must be ready for its callback to run inside
    // the request.
    loadCloudData = [](std::function<void(const std::optional<platform::BackendData>&)> answer) {
        answer(std::nullopt);
    };
    saveCloudData = [](const std::string&, std::function<void()> onFailure) {
        if (onFailure) onFailure();
    };
    saveWorldSlots = [] {};
}

void UserDataHooks::RunSecondTick() {
    // A callback may register another one; walk a copy.
    const auto ticks = _secondTicks;
    // A callback added during the walk joins it at the next call; one replaced meanwhile still
    // runs in its old form.
    for (const auto& [key, tick] : ticks)
        tick();
}

} // namespace game
