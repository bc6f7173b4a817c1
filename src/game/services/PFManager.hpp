#pragma once
// The entry to the game backend for one world: the login state, remembered on
// the device under the preference "BackendActive", the guest login the boot
// waits for, and the telemetry client.
//
//   PFManager::Of(world).Initialize();        // the boot starts the login
//   co_await Until([&] { return PFManager::Of(world).IsInitialize; });
//
// A failed login is tried again on a later frame, after a delay that doubles
// from 1 s up to 60 s of real time; each failure is logged once. A stored
// state other than GUEST counts as the initial state, so a start always logs in.
#include <string>

#include "engine/core/World.hpp"
#include "game/services/PFAuth.hpp"
#include "game/services/PFPlayStream.hpp"

namespace game {

enum class Backend_State : int { INITIAL = 0, GUEST = 1, PLATFORM = 2 };

class PFManager final : public engine::WorldService {
public:
    static constexpr const char* BackendActive = "BackendActive";
    static constexpr float FIRST_RETRY_DELAY = 1.0f;
    static constexpr float MAX_RETRY_DELAY = 60.0f;

    explicit PFManager(engine::World& world) : _world(world), _auth(world), _playStream(world) {}
    static PFManager& Of(engine::World& world) { return world.Service<PFManager>(); }

    PFAuth& Auth() { return _auth; }
    PFPlayStream& PlayStream() { return _playStream; }
    const std::string& BackendID() const { return _auth.BackendID; }
    bool IsLoggedIn() const { return _auth.IsLoggedIn; }

    Backend_State State = Backend_State::INITIAL;
    bool IsInitialize = false;

    // Starts the login (a second call while one runs starts nothing new).
    void Initialize();
    void SetBackendState(Backend_State state);

    int LoginAttempts() const { return _attempts; }
    // Seconds until the next try after a failure (0 when none is waiting).
    float RetryIn() const { return _retryIn; }

    void OnInput() override;

private:
    void Login();
    void OnLogin(bool ok, bool firstLogin);

    engine::World& _world;
    PFAuth _auth;
    PFPlayStream _playStream;
    bool _running = false;
    float _retryIn = 0;
    float _nextDelay = FIRST_RETRY_DELAY;
    int _attempts = 0;
};

} // namespace game
