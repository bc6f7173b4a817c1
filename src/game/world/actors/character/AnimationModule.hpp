#pragma once
// The character's animation: the "Running" and "Carrying" flags of the model's
// animation controller (the first one on the object or its children).
#include <functional>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "game/system/AnimationEventCaller.hpp"
#include "game/world/actors/character/CharacterModuleBase.hpp"

namespace game {

class AnimationModule : public CharacterModuleBase {
public:
    static const int RUN_HASH;
    static const int CARRY_HASH;

    void Initialize() override;
    void SetBoolMovement(bool value);
    void SetBoolCarrying(bool value);
    // Plays the state from its start on the first layer that has it.
    void PlayAnimation(const std::string& stateName);
    // Registers a callback for an animation event of the model.
    void AddEventCallback(AnimationEventType key, std::function<void()> callback);

    engine::Animator* GetAnimator() const { return _animator.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_animationEventCaller", &AnimationModule::_animationEventCaller);
    }

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<AnimationEventCaller> _animationEventCaller;
};

} // namespace game
