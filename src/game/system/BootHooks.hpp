#pragma once
// The core framework's calls into later subsystems, as replaceable slots with
// safe defaults. The game's set-up (GameSetup.cpp) fills them in per world:
//
//   auto& hooks = game::BootHooks::Of(world);
//   hooks.loadTables = [] { SpecDataManager::Instance()->LoadAll(); };
//   hooks.isSfxOn = [] { return OptionManager::Instance()->GetOption().SFX; };
//
// Defaults: tables load nothing, the backend login succeeds at once, the
// saved game counts as loaded at once, shop and ads do nothing, the restart's
// clears do nothing, every option switch is on, icon lookups find nothing.
//
// Icon lookups take enumeration values as integers:
//   hooks.currencyIcon = [](int t) { return CurrencyDataBase::GetCurrency(CURRENCY_TYPE(t))->Icon; };
#include <functional>
#include <string>

#include "engine/assets/Sprite.hpp"
#include "engine/core/World.hpp"

namespace game {

class BootHooks final : public engine::WorldService {
public:
    explicit BootHooks(engine::World&) {}
    static BootHooks& Of(engine::World& world) { return world.Service<BootHooks>(); }
    static BootHooks& Current() { return Of(engine::World::Current()); }

    // ---- the boot sequence, in its order
    // Loads every data table and marks them loaded (synchronous).
    std::function<void()> loadTables = [] {};
    // Starts the backend guest login.
    std::function<void()> startLogin = [] {};
    // The login has succeeded (the boot waits for it, tested once per frame).
    std::function<bool()> isLoginDone = [] { return true; };
    // Starts loading the saved game.
    std::function<void()> loadUserData = [] {};
    // The chosen copy of the saved game has been applied.
    std::function<bool()> isUserDataLoaded = [] { return true; };
    // Purchase stub set-up (does nothing in the game).
    std::function<void()> initializeShop = [] {};
    // Starts the ads service; the boot does not wait for it.
    std::function<void()> initializeAds = [] {};

    // ---- the restart of the developer commands
    // Empties the per-stage registries of the game world.
    std::function<void()> clearGame = [] {};
    // Deletes the local save keys.
    std::function<void()> clearUserData = [] {};

    // ---- the option switches that sound and vibration read
    std::function<bool()> isBgmOn = [] { return true; };
    std::function<bool()> isSfxOn = [] { return true; };
    std::function<bool()> isHapticOn = [] { return true; };

    // ---- the asset handler's icon lookups (enumeration values as integers)
    // The icon of a currency in the currency catalogue.
    std::function<engine::SpritePtr(int currencyType)> currencyIcon = [](int) { return engine::SpritePtr(); };
    // The sprite name (iconKey) of a parameter's table row; empty when there is none.
    std::function<std::string(int parameterType)> parameterIconKey = [](int) { return std::string(); };
};

} // namespace game
