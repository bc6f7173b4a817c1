/*
 * Owns a world's device services, simulated until replaced, and runs posted actions from OnInput
 * in the order they were posted.
 */
#include "platform/DeviceServices.hpp"

#include "engine/core/Log.hpp"
#include "platform/SimulatedSocialNetwork.hpp"
#include "platform/SimulatedVibrator.hpp"

namespace platform {

DeviceServices::DeviceServices(engine::World& world)
    : _world(world), _social(std::make_unique<SimulatedSocialNetwork>(*this)),
      _vibrator(std::make_unique<SimulatedVibrator>()) {}

DeviceServices::~DeviceServices() = default;

void DeviceServices::SetSocial(std::unique_ptr<ISocialNetwork> social) {
    // Null is ignored, so Social() has an object to return.
    if (social) _social = std::move(social);
}

void DeviceServices::SetVibrator(std::unique_ptr<IVibrator> vibrator) {
    if (vibrator) _vibrator = std::move(vibrator);
}

void DeviceServices::Post(std::function<void()> action) {
    if (action) _queue.push_back({_world.FrameCount(), std::move(action)});
}

void DeviceServices::OnInput() {
    if (_queue.empty()) return;
    const int64_t now = _world.FrameCount();
    std::vector<Posted> due;
    std::vector<Posted> keep;
    for (auto& p : _queue)
        (p.frame < now ? due : keep).push_back(std::move(p));
    // Restored before any action runs, so an action may call Post without disturbing the loop
    // below.
    _queue = std::move(keep);
    for (auto& p : due) {
        try {
            p.action();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Device service callback threw: ") + e.what());
        }
    }
}

} // namespace platform
