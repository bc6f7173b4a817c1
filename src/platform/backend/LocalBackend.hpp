#pragma once
// The backend stand-in: a login with a custom id succeeds inside the call
// with a stable player id made from that id (the same custom id always gives
// the same player), the accounts it has made are remembered in the save store
// (file "LocalBackend"), and there is no cloud copy: a read of a player's
// data answers with an empty map and an update is accepted and kept nowhere.
// Player events are kept in memory (the last kMaxEvents) with their ids.
//
// Tests script failures: FailNextLogins(n) makes the next n logins fail.
#include <cstddef>
#include <deque>
#include <string>

#include "platform/backend/IBackend.hpp"

namespace engine {
class SaveStore;
}

namespace platform {

class LocalBackend final : public IBackend {
public:
    static constexpr const char* kFile = "LocalBackend";
    static constexpr size_t kMaxEvents = 1000;

    explicit LocalBackend(engine::SaveStore& store);

    // The player id that a custom id logs in as.
    static std::string PlayerIdFor(const std::string& customId);

    void LoginWithCustomId(const BackendLoginRequest& request,
                           std::function<void(const BackendLoginResult&)> done) override;
    bool IsLoggedIn() const override { return !_playerId.empty(); }
    std::string PlayerId() const override { return _playerId; }
    void GetUserData(const std::string& playerId,
                     std::function<void(const BackendDataAnswer&)> done) override;
    void UpdateUserData(const std::map<std::string, std::string>& values,
                        std::function<void(const BackendResult&)> done) override;
    void WritePlayerEvent(const std::string& name, const nlohmann::ordered_json& body,
                          std::function<void(const BackendEventResult&)> done) override;

    void FailNextLogins(int count) { _failLogins = count; }
    int LoginRequests() const { return _loginRequests; }
    struct Event {
        std::string id;
        std::string name;
        nlohmann::ordered_json body;
    };
    const std::deque<Event>& Events() const { return _events; }

private:
    engine::SaveStore& _store;
    std::string _playerId;
    int _failLogins = 0;
    int _loginRequests = 0;
    uint64_t _nextEvent = 1;
    std::deque<Event> _events;
};

} // namespace platform
