/*
 * Simulates initialisation by posting its answer to the device queue.
 */
#include "platform/SimulatedSocialNetwork.hpp"

#include "platform/DeviceServices.hpp"

namespace platform {

void SimulatedSocialNetwork::Init(std::function<void()> onInitComplete) {
    ++_inits;
    // The outcome is fixed at the call; changing the setting before the answer arrives has no
    // effect on it.
    const bool fail = _failInit;
    _device.Post([this, alive = std::weak_ptr<int>(_alive), fail, done = std::move(onInitComplete)] {
        if (alive.expired()) return;
        if (!fail) _initialized = true;
        if (done) done();
    });
}

void SimulatedSocialNetwork::ActivateApp() {
    if (_initialized) ++_activations;
}

} // namespace platform
