#pragma once
// The backend's guest login: the device's unique identifier as the custom id,
// creating the account on the first start.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace game {

class PFAuth {
public:
    static constexpr const char* TITLE_ID = "farmstand";

    explicit PFAuth(engine::World& world) : _world(world) {}

    std::string BackendID;
    bool IsLoggedIn = false;
    bool IsNewUser = false;

    // Sends the login; `result` gets true or false on a later frame. A login
    // asked for while one is on its way replaces its result action.
    void LoginGuestID(std::function<void(bool)> result);
    // The stored "LinkedPlatform" preference names this platform (-1 when absent).
    bool IsPlatformLogin(int platform) const;

private:
    engine::World& _world;
    std::function<void(bool)> _loginResult;
    int _attempt = 0; // answers of earlier attempts are ignored
};

} // namespace game
