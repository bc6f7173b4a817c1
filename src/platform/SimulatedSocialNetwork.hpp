#pragma once
// The social network stand-in: initialisation answers on the next frame
// (failing when told to), activations are counted.
#include <memory>

#include "platform/ISocialNetwork.hpp"

namespace platform {

class DeviceServices;

class SimulatedSocialNetwork final : public ISocialNetwork {
public:
    explicit SimulatedSocialNetwork(DeviceServices& device) : _device(device) {}
    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() const override { return _initialized; }
    void ActivateApp() override;

    // Script: the next initialisations fail.
    void SetFailInit(bool fail) { _failInit = fail; }
    int ActivationCount() const { return _activations; }
    int InitCount() const { return _inits; }

private:
    DeviceServices& _device;
    bool _initialized = false;
    bool _failInit = false;
    int _activations = 0;
    int _inits = 0;
    std::shared_ptr<int> _alive = std::make_shared<int>(0); // answers posted after a replacement are dropped
};

} // namespace platform
