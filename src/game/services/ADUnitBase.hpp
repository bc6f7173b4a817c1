#pragma once
// One ad unit of the ads service: its unit id and its own set-up. The
// rewarded, interstitial and banner units derive from it.
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace game {

class ADUnitBase {
public:
    ADUnitBase(std::string adUnitID, engine::World& world) : _adUnitID(std::move(adUnitID)), _world(world) {}
    virtual ~ADUnitBase() = default;
    ADUnitBase(const ADUnitBase&) = delete;
    ADUnitBase& operator=(const ADUnitBase&) = delete;

    virtual void Initialize() {}
    const std::string& UnitID() const { return _adUnitID; }

protected:
    std::string _adUnitID;
    engine::World& _world;
    // The service's answers hold this weakly: none reaches a unit that is gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace game
