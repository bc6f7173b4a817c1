#pragma once
// One money element: a small note worth an amount, taken from its currency's
// pool. It pops when laid out and flies to the farmer when collected; at the
// end of the flight it hides (back to its pool) and reports its amount.
//
//   MoneyBehaviour* note = currency->GetPooledObject();
//   note->Initialize(12);                                   // shown, pops
//   note->Picking(&farmer->GetTransform(), [](int amount) { ... });
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Transform;
}

namespace game {

class MoneyBehaviour : public engine::Component {
public:
    static constexpr float POP_SCALE = 1.2f;
    static constexpr float POP_DURATION = 0.2f;
    static constexpr float FLIGHT_SCALE = 0.5f;
    static constexpr float FLIGHT_HEIGHT = 1.0f;
    static constexpr float FLIGHT_DURATION = 0.8f;

    int Amount() const { return _amount; }

    // Worth `amount`; shown, and its pop plays from the start.
    void Initialize(int amount);
    // Flies to the target; on arrival hidden, then `onPicking` gets the amount.
    void Picking(engine::Transform* target, std::function<void(int)> onPicking);

    const engine::TweenPtr& ScaleTween() const { return _scaleTween; }
    // The flight under way, if any.
    const engine::TweenPtr& Flight() const { return _flight; }

    void OnDestroyed() override;

private:
    int _amount = 0;
    engine::TweenPtr _scaleTween;
    engine::TweenPtr _flight;
};

} // namespace game
