#pragma once
// The ad pickups in the world as the game manager and the purchase pads reach
// them; the ad pickup registry implements it and the game's setup installs it
// (Upward.hpp). By default no pickup appears.
namespace game {

class IAdPickups {
public:
    virtual ~IAdPickups() = default;
    // Once per process, when the game manager initialises.
    virtual void Initialize() {}
    // Drops the stage's pickups (stage entry).
    virtual void Clear() {}
    // A purchase pad ran out of money with `remainAmount` still to pay: show a
    // money pickup when ads are active.
    virtual void SpawnMoneyItem(int /*remainAmount*/) {}
};

} // namespace game
