#pragma once
// The boot's and the developer restart's steps into the subsystems above the
// core framework (tables, backend login, saved game, shop, ads, the game
// world), as the system manager runs them. The game's setup installs the real
// steps (Upward.hpp); the defaults load nothing, count the login and the
// saved game as done at once and clear nothing, so a bare system object
// boots straight to the first game scene.
namespace game {

class IBootSteps {
public:
    virtual ~IBootSteps() = default;

    // ---- the boot sequence, in its order
    // Loads every data table and marks them loaded (synchronous).
    virtual void LoadTables() {}
    // Checks the data, once every document has been read (synchronous): the
    // tables the game cannot play without, and that the tables, scenes and
    // templates agree; throws naming what the game cannot play.
    virtual void CheckData() {}
    // Starts the backend guest login.
    virtual void StartLogin() {}
    // The login has succeeded (the boot waits for it, tested once per frame).
    virtual bool IsLoginDone() { return true; }
    // Starts loading the saved game.
    virtual void LoadUserData() {}
    // The chosen copy of the saved game has been applied.
    virtual bool IsUserDataLoaded() { return true; }
    // Purchase stub set-up (does nothing in the game).
    virtual void InitializeShop() {}
    // Starts the ads service; the boot does not wait for it.
    virtual void InitializeAds() {}

    // ---- the restart of the developer commands
    // Empties the per-stage registries of the game world.
    virtual void ClearGame() {}
    // Deletes the local save keys.
    virtual void ClearUserData() {}
};

} // namespace game
