#pragma once
// The social-network service the game initialises at start-up and tells that
// the app was activated. Nothing else of the game depends on it.
#include <functional>

namespace platform {

class ISocialNetwork {
public:
    virtual ~ISocialNetwork() = default;
    // Starts initialisation; `onInitComplete` runs on the main thread on a
    // later frame, whether it succeeded or not (read IsInitialized()).
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
    // Sends the app-activation event; ignored before initialisation.
    virtual void ActivateApp() = 0;
};

} // namespace platform
