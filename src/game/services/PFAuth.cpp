/*
 * Logs the device in to the backend and publishes the outcome in the public fields. LoginGuestID
 * parks the caller's action in _loginResult, and the answer callback takes it out again, so an
 * action runs at most once. PFManager starts the login and decides about retries.
 */
#include "game/services/PFAuth.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "platform/backend/BackendServices.hpp"

namespace game {

void PFAuth::LoginGuestID(std::function<void(bool)> result) {
    _loginResult = std::move(result);
    auto& services = platform::BackendServices::Of(_world);
    platform::BackendLoginRequest request;
    request.customId = services.Device().UniqueIdentifier();
    request.titleId = TITLE_ID;
    request.createAccount = true;
    // The callback keeps its own number: with two logins under way, answer 1 finds _attempt at 2
    // and returns, leaving the second login's action in place.
    const int attempt = ++_attempt;
    services.Backend().LoginWithCustomId(
        request, [this, attempt](const platform::BackendLoginResult& answer) {
            if (attempt != _attempt) return;
            // Taken out before it is called, so that an action which starts another login does not
            // get its new action cleared.
            std::function<void(bool)> done = std::move(_loginResult);
            _loginResult = nullptr;
            if (answer.ok) {
                IsLoggedIn = true;
                IsNewUser = answer.newlyCreated;
                BackendID = answer.playerId;
                engine::Log::Info("[PFAuth] guest login succeeded as " + BackendID);
            } else {
                engine::Log::Error("[PFAuth] guest login failed: " + answer.error);
            }
            if (done) done(answer.ok);
        });
}

bool PFAuth::IsPlatformLogin(int platform) const {
    return _world.Service<engine::PreferenceStore>().GetInt("LinkedPlatform", -1) == platform;
}

} // namespace game
