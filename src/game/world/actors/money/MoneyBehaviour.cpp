/*
 * Plays the two animations of a pooled money note. Initialize sets the amount and runs the pop,
 * and Picking replaces the pop with a curved flight that hides the note and reports the amount.
 * The pop tween is kept between uses, while each flight is a new tween.
 */
#include "game/world/actors/money/MoneyBehaviour.hpp"

#include <utility>

#include "engine/core/Object.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/system/TweenUtils.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MoneyBehaviour);

void MoneyBehaviour::Initialize(int amount) {
    _amount = amount;
    // With auto-kill off the finished tween stays usable, so a note taken from the pool again only
    // restarts it.
    if (!_scaleTween || !_scaleTween->IsActive()) {
        _scaleTween = engine::TweenManager::Current().Scale(GetTransform(), POP_SCALE, POP_DURATION);
        // Elements are laid out at scale 1; every pop grows from there.
        _scaleTween->SetEase(engine::Ease::OutBack)
            .SetTarget(this)
            .SetAutoKill(false)
            .ChangeStartValue(engine::Vec3(1))
            .Pause();
    }
    GetObject()->SetActive(true);
    _scaleTween->Restart();
}

void MoneyBehaviour::Picking(engine::Transform* target, std::function<void(int)> onPicking) {
    // The flight sets the scale from now on.
    if (_scaleTween && _scaleTween->IsPlaying()) _scaleTween->Pause();
    // Subtracting the note's own height makes the draw a world height: at y 1, a draw of 5 gives
    // 4.
    const float upPower = engine::Random::Range(4.0f, 6.0f) - GetTransform().Position().y;
    const float rightPower = engine::Random::Range(-0.6f, 0.6f);
    _flight =
        TweenUtils::DoBezier(target, &GetTransform(), FLIGHT_SCALE, FLIGHT_HEIGHT, FLIGHT_DURATION, upPower,
                             rightPower, engine::Ease::OutQuint, [this, onPicking = std::move(onPicking)] {
                                 // Cleared and hidden before the callback, which therefore finds
                                 // the note with no flight under way.
                                 _flight.reset();
                                 GetObject()->SetActive(false);
                                 if (onPicking) onPicking(_amount);
                             });
}

void MoneyBehaviour::OnDestroyed() {
    // Both tweens work on this object, so they must end with it.
    if (_scaleTween) _scaleTween->Kill();
    if (_flight) _flight->Kill();
}

} // namespace game
