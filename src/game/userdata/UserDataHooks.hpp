#pragma once
// The player data's calls into the rest of the game, as replaceable slots
// with safe defaults, one set per world. The game's set-up fills them in once
// the subsystems they reach exist:
//
//   auto& hooks = game::UserDataHooks::Of(world);
//   hooks.unixTimeNow = [] { return TimeManager::UnixTimeNow(); };
//   hooks.reportGuideProgress = [](UserDataContainer&, QUEST_TYPE t, int flag, int amount) {
//       GameManager::Guide()->Progress(t, flag, amount);
//   };
//   hooks.saveWorldSlots = [] { if (GameManager::IsInited()) GameManager::Save()->SaveAll(); };
//
// Defaults, slot by slot below: events go to the event bus when a system
// object exists; the clock is the world's device clock; the once-a-second
// tick is driven by RunSecondTick (the game clock takes it over); guide
// progress goes straight to the container's guide part; the guide arrow,
// telemetry, worker upgrades, the level-up popup and the banner do nothing;
// the backend is offline (not logged in, no id, no cloud copy); saving the
// world slots does nothing.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/system/IEventListener.hpp"
#include "platform/backend/IBackend.hpp"

namespace game {

class UserDataContainer;

class UserDataHooks final : public engine::WorldService {
public:
    explicit UserDataHooks(engine::World& world);
    static UserDataHooks& Of(engine::World& world) { return world.Service<UserDataHooks>(); }
    static UserDataHooks& Current() { return Of(engine::World::Current()); }

    // ---- the event bus
    std::function<void(EVENT_TYPE)> notify;

    // ---- the game clock
    // Unix seconds of the game clock (UTC).
    std::function<int64_t()> unixTimeNow;
    // Registers a once-a-second callback under a key (registering a key again
    // replaces its callback); registration also runs it once at once.
    std::function<void(const void* key, std::function<void()>)> registerSecondTick;
    // The local date and time of the device, for the save time.
    std::function<std::tm()> localNow;

    // ---- the guide pointer and arrow
    // Progress reported by builds and upgrades; the guide pointer forwards it.
    std::function<void(UserDataContainer&, QUEST_TYPE, int flag, int amount)> reportGuideProgress;
    std::function<void()> hideGuideArrow;
    // Points the arrow at the current step's target.
    std::function<void()> pointGuideArrow;

    // ---- telemetry: a completed guide step at its 0-based position
    std::function<void(int index)> sendGuideClear;

    // ---- workers: an upgrade of a worker's stat or level was bought
    std::function<void(int upgradeId)> onWorkerUpgrade;

    // ---- the level-up popup, opened with the stars and money just credited
    std::function<void(int star, int money)> openLevelUpPopup;
    // Runs an action after some seconds of game time (the level-up popup's wait).
    std::function<void(float seconds, std::function<void()>)> afterGameSeconds;

    // ---- ads
    std::function<void()> destroyBanner;

    // ---- the backend
    std::function<bool()> isLoggedIn;
    std::function<std::string()> backendId;
    // Asks for the logged-in player's data; the answer is nothing when the
    // request failed or carried no data.
    std::function<void(std::function<void(const std::optional<platform::BackendData>&)>)> loadCloudData;
    // Sends the document as the cloud copy; `onFailure` runs when the write fails.
    std::function<void(const std::string& document, std::function<void()> onFailure)> saveCloudData;

    // ---- the world save slots, written inside every save of the player data
    std::function<void()> saveWorldSlots;

    // Default clock tick: runs every registered once-a-second callback.
    void RunSecondTick();

private:
    std::vector<std::pair<const void*, std::function<void()>>> _secondTicks;
};

} // namespace game
