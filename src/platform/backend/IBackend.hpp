#pragma once
// The game backend the game logs in to and mirrors its save and telemetry to:
// a login with a custom id, the logged-in player's named text values, and
// player events. Answers arrive through the callbacks on the main thread, on a
// later frame (the stand-in never answers inside the call).
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

struct BackendLoginRequest {
    std::string customId;
    std::string titleId;
    bool createAccount = true;
};

struct BackendLoginResult {
    bool ok = false;
    std::string playerId;      // on success
    bool newlyCreated = false; // the account was made by this login
    std::string error;         // the backend's report on failure
};

// One stored value of a player's data.
struct BackendDataRecord {
    std::string Value;
};
using BackendData = std::map<std::string, BackendDataRecord>;

struct BackendDataAnswer {
    bool ok = false;
    std::optional<BackendData> data; // absent when the answer carries no data map
    std::string error;
};

struct BackendResult {
    bool ok = false;
    std::string error;
};

struct BackendEventResult {
    bool ok = false;
    std::string eventId;
    std::string error;
};

class IBackend {
public:
    virtual ~IBackend() = default;

    virtual void LoginWithCustomId(const BackendLoginRequest& request,
                                   std::function<void(const BackendLoginResult&)> done) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::string PlayerId() const = 0; // empty before a login succeeded

    // All named values of a player.
    virtual void GetUserData(const std::string& playerId,
                             std::function<void(const BackendDataAnswer&)> done) = 0;
    // Writes named values of the logged-in player in one update.
    virtual void UpdateUserData(const std::map<std::string, std::string>& values,
                                std::function<void(const BackendResult&)> done) = 0;
    // Records a player event (a name and a body of named values).
    virtual void WritePlayerEvent(const std::string& name, const nlohmann::ordered_json& body,
                                  std::function<void(const BackendEventResult&)> done) = 0;
};

} // namespace platform
