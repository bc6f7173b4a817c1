#pragma once
// The one source of the current time for game code, one per world.
//
//   GameClock::DeviceSeconds()      // the device's UTC clock (the world's injected clock), fractional
//   GameClock::DeviceUnixSeconds()  // the same in whole seconds
//   GameClock::DeviceLocalNow()     // the device's local date and time (save time stamps)
//   GameClock::UnixTimeNow()        // the game's time: what the game clock last read while it
//                                   // ticks, the device's clock otherwise
//   _tick = GameClock::Current().AddOnTickCallback([this] { ... }); // now, then every second
//
// The game clock component (TimeManager) holds the game's time at each of its
// reads and drives the once-a-second subscribers; without it they tick only
// when Tick is called.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

#include "engine/core/Signal.hpp"
#include "engine/core/World.hpp"

namespace game {

class GameClock final : public engine::WorldService {
public:
    using Callback = std::function<void()>;

    explicit GameClock(engine::World& world) : _world(&world) {}
    static GameClock& Of(engine::World& world) { return world.Service<GameClock>(); }
    static GameClock& Current() { return Of(engine::World::Current()); }

    static double DeviceSeconds();
    static int64_t DeviceUnixSeconds();
    static std::tm DeviceLocalNow();
    static int64_t UnixTimeNow() { return Current().Now(); }

    int64_t Now() const;
    // The game clock's last read stands as the game's time until released.
    void Hold(int64_t unixSeconds) { _held = unixSeconds; }
    void Release() { _held.reset(); }

    // Connects a one-second subscriber at the end and calls it once at once;
    // it is called until the returned connection ends (a holder that assigns
    // a new one has replaced its subscription).
    [[nodiscard]] engine::Connection AddOnTickCallback(Callback callback);
    void ClearTickCallbacks() { _onTick.DisconnectAll(); }
    // Calls the subscribers in order; an exception ends this round of calls.
    void Tick() { CallSubscribers(_onTick); }
    // Raises a list of the game clock's subscribers: an exception is logged
    // and ends this round of calls.
    static void CallSubscribers(const engine::Signal<>& subscribers);

private:
    engine::World* _world;
    std::optional<int64_t> _held;
    engine::Signal<> _onTick;
};

} // namespace game
