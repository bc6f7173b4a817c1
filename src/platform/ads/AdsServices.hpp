#pragma once
// The ads service of one world, replaceable by tests and front ends:
//
//   auto& ads = platform::AdsServices::Of(world);
//   ads.Service().Load(platform::AdFormat::Rewarded, unit, ...);
//   if (auto* sim = ads.Simulated()) sim->SetScript(platform::AdScript::Skip);
//
// It ticks the service once a frame (with the simulated services' answers).
#include <memory>

#include "engine/core/World.hpp"
#include "platform/ads/IAdsService.hpp"

namespace platform {

class SimulatedAds;

class AdsServices final : public engine::WorldService {
public:
    explicit AdsServices(engine::World& world);
    ~AdsServices() override;
    static AdsServices& Of(engine::World& world) { return world.Service<AdsServices>(); }
    engine::ServicePriority Priority() const override { return engine::ServicePriority::Callbacks; }

    IAdsService& Service() { return *_service; }
    void SetService(std::unique_ptr<IAdsService> service);
    // The stand-in when it is the service in use, else nothing.
    SimulatedAds* Simulated();

    void OnInput() override;

private:
    engine::World& _world;
    std::unique_ptr<IAdsService> _service;
};

} // namespace platform
