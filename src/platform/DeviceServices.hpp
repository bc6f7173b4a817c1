#pragma once
// The phone services of one world: the social network and the vibrator, each
// replaceable (tests and front ends install their own), plus the main-thread
// queue through which simulated services deliver their answers on a later
// frame.
//
//   auto& device = platform::DeviceServices::Of(world);
//   device.Vibrator().Vibrate(25);
//   device.Post([] { ... });   // runs at the start of the next frame
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "platform/ISocialNetwork.hpp"
#include "platform/IVibrator.hpp"

namespace platform {

class DeviceServices final : public engine::WorldService {
public:
    explicit DeviceServices(engine::World& world);
    engine::ServicePriority Priority() const override { return engine::ServicePriority::Callbacks; }
    ~DeviceServices() override;
    static DeviceServices& Of(engine::World& world) { return world.Service<DeviceServices>(); }

    ISocialNetwork& Social() { return *_social; }
    void SetSocial(std::unique_ptr<ISocialNetwork> social);
    IVibrator& Vibrator() { return *_vibrator; }
    void SetVibrator(std::unique_ptr<IVibrator> vibrator);

    // Runs `action` on the main thread in a later frame (the input phase).
    void Post(std::function<void()> action);
    size_t PendingCount() const { return _queue.size(); }

    void OnInput() override;

private:
    struct Posted {
        int64_t frame;
        std::function<void()> action;
    };
    engine::World& _world;
    std::unique_ptr<ISocialNetwork> _social;
    std::unique_ptr<IVibrator> _vibrator;
    std::vector<Posted> _queue;
};

} // namespace platform
