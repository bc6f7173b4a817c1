/*
 * Holds a world's ads service, simulated until replaced, and passes it the frame times.
 */
#include "platform/ads/AdsServices.hpp"

#include "platform/ads/SimulatedAds.hpp"

namespace platform {

AdsServices::AdsServices(engine::World& world)
    : _world(world), _service(std::make_unique<SimulatedAds>(world)) {}

AdsServices::~AdsServices() = default;

void AdsServices::SetService(std::unique_ptr<IAdsService> service) {
    if (service) _service = std::move(service);
}

SimulatedAds* AdsServices::Simulated() {
    // Null when another kind of service is installed, so callers must test it.
    return dynamic_cast<SimulatedAds*>(_service.get());
}

void AdsServices::OnInput() {
    const engine::TimeState& t = _world.GetTime();
    // SimulatedAds times loads by the first value and the overlay by the second.
    _service->Tick(t.deltaTime, t.unscaledDeltaTime);
}

} // namespace platform
