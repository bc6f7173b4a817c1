#include "game/services/PFManager.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace game {

void PFManager::Initialize() {
    if (_running || IsInitialize) return;
    _running = true;
    _nextDelay = FIRST_RETRY_DELAY;
    Login();
}

void PFManager::Login() {
    const int stored = _world.Service<engine::PreferenceStore>().GetInt(BackendActive, 0);
    // Anything but a remembered guest login (absent, damaged, or a platform
    // login this game never makes) starts as a first login.
    State = stored == static_cast<int>(Backend_State::GUEST) ? Backend_State::GUEST : Backend_State::INITIAL;
    const bool firstLogin = State == Backend_State::INITIAL;
    ++_attempts;
    _auth.LoginGuestID([this, firstLogin](bool ok) { OnLogin(ok, firstLogin); });
}

void PFManager::OnLogin(bool ok, bool firstLogin) {
    if (!ok) {
        // Tried again from the frame loop, never from inside this answer.
        _retryIn = _nextDelay;
        _nextDelay = std::min(_nextDelay * 2, MAX_RETRY_DELAY);
        return;
    }
    if (firstLogin) SetBackendState(Backend_State::GUEST);
    _running = false;
    _retryIn = 0;
    IsInitialize = true;
}

void PFManager::SetBackendState(Backend_State state) {
    State = state;
    _world.Service<engine::PreferenceStore>().SetInt(BackendActive, static_cast<int>(state));
}

void PFManager::OnInput() {
    if (_retryIn <= 0) return;
    _retryIn -= _world.GetTime().unscaledDeltaTime;
    if (_retryIn <= 0) {
        _retryIn = 0;
        Login();
    }
}

} // namespace game
