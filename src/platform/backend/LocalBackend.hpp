#pragma once
// The backend stand-in: a local service over its own SQLite file
// ("backend.db" in the save directory, or a private in-memory database).
// - Guest accounts keyed by custom id (the device id), each with a stable
//   player id made from that id; a login with the create flag makes the
//   account on first use.
// - One cloud copy per player: named text values, written together in one
//   update, each with its save time.
// - A telemetry event log: event id, player, name, parameters (JSON) and the
//   device time it was received. An event is kept through a kill of the game
//   at once, and on the disk by the next durable write.
// The file heals itself: one that is damaged or not of this service (a
// damaged page, a cut tail, a table of another shape, another program's
// file) is kept aside as "<file>.corrupt-N" and made anew, logged; one that
// cannot be opened at all (a full disk) leaves the service in memory for the
// run, logged. A request whose write fails is a failed request.
// Every answer comes on a later frame through the device's main-thread queue,
// never inside the call. State (logged in, player id) changes when the answer
// is delivered.
//
// The fault switch makes logins, reads, writes and events fail: Offline
// always, Flaky at random (half of the requests) from a seed. Tests can also
// fail the next n logins.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/backend/IBackend.hpp"

struct sqlite3;

namespace engine {
class World;
}

namespace platform {

enum class BackendFault { Ok, Offline, Flaky };

class LocalBackend final : public IBackend {
public:
    static constexpr const char* kDatabaseName = "backend.db";

    // `path` is the database file, or ":memory:".
    LocalBackend(std::string path, engine::World& world);
    ~LocalBackend() override;
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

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

    void SetFault(BackendFault fault, uint32_t seed = 1);
    BackendFault Fault() const { return _fault; }
    void FailNextLogins(int count) { _failLogins = count; }
    int LoginRequests() const { return _loginRequests; }

    // What the service holds, for tests and tools.
    struct Event {
        int64_t id = 0;
        std::string playerId;
        std::string name;
        nlohmann::ordered_json body;
        int64_t time = 0;
    };
    std::vector<Event> Events() const;
    struct CloudValue {
        std::string value;
        int64_t savedAt = 0; // device time of the update
    };
    std::map<std::string, CloudValue> CloudCopy(const std::string& playerId) const;
    int CloudWrites() const { return _cloudWrites; }
    const std::string& Path() const { return _path; }
    // True when the file could not be opened and this run's state is in memory.
    bool InMemory() const { return _inMemory; }

private:
    // Opens the file (or a private in-memory database) and checks that it is
    // the service's; false with the reason, and `notOurs` set when the file
    // is damaged or foreign rather than unopenable.
    bool Open(bool foundInPlace, std::string& error, bool* notOurs = nullptr, bool inMemory = false);
    // True when the fault switch lets this request through.
    bool Reachable();
    int64_t Now() const;
    // Delivers an answer on a later frame, unless the backend is gone by then.
    void Answer(std::function<void()> deliver);
    std::string Unreachable() const;

    std::string _path;
    engine::World& _world;
    sqlite3* _db = nullptr;
    bool _inMemory = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0); // answers after destruction are dropped
    std::string _playerId;
    BackendFault _fault = BackendFault::Ok;
    std::mt19937 _random{1};
    int _failLogins = 0;
    int _loginRequests = 0;
    int _cloudWrites = 0;
};

} // namespace platform
