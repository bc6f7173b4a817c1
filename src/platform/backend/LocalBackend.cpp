#include "platform/backend/LocalBackend.hpp"

#include <cstdio>

#include "engine/storage/SaveStore.hpp"
#include "engine/text/Format.hpp"

namespace platform {

LocalBackend::LocalBackend(engine::SaveStore& store) : _store(store) {}

std::string LocalBackend::PlayerIdFor(const std::string& customId) {
    // 64-bit FNV-1a of the custom id: stable across runs and machines.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : customId) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(h));
    return text;
}

void LocalBackend::LoginWithCustomId(const BackendLoginRequest& request,
                                     std::function<void(const BackendLoginResult&)> done) {
    ++_loginRequests;
    BackendLoginResult result;
    if (_failLogins > 0) {
        --_failLogins;
        result.error = "the backend could not be reached";
    } else if (request.customId.empty()) {
        result.error = "a login needs a custom id";
    } else {
        const std::string id = PlayerIdFor(request.customId);
        const bool known = _store.HasKey(id, kFile);
        if (!known && !request.createAccount) {
            result.error = "no account has the custom id '" + request.customId + "'";
        } else if (!known && !_store.SetText(id, request.customId, kFile)) {
            result.error = "the account could not be stored";
        } else {
            result.ok = true;
            result.playerId = id;
            result.newlyCreated = !known;
            _playerId = id;
        }
    }
    if (done) done(result);
}

void LocalBackend::GetUserData(const std::string& playerId,
                               std::function<void(const BackendDataAnswer&)> done) {
    BackendDataAnswer answer;
    if (!IsLoggedIn()) {
        answer.error = "not logged in";
    } else if (playerId.empty()) {
        answer.error = "no player id";
    } else {
        answer.ok = true;
        answer.data = BackendData{}; // no cloud copy is kept here
    }
    if (done) done(answer);
}

void LocalBackend::UpdateUserData(const std::map<std::string, std::string>& /*values*/,
                                  std::function<void(const BackendResult&)> done) {
    BackendResult result;
    result.ok = IsLoggedIn();
    if (!result.ok) result.error = "not logged in";
    if (done) done(result);
}

void LocalBackend::WritePlayerEvent(const std::string& name, const nlohmann::ordered_json& body,
                                    std::function<void(const BackendEventResult&)> done) {
    BackendEventResult result;
    if (!IsLoggedIn()) {
        result.error = "not logged in";
    } else {
        result.ok = true;
        result.eventId = engine::Format("{0:X8}", _nextEvent++);
        _events.push_back({result.eventId, name, body});
        if (_events.size() > kMaxEvents) _events.pop_front();
    }
    if (done) done(result);
}

} // namespace platform
