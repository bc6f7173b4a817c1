/*
 * Passes the character's movement and carrying state to the model's animator as two flags, and
 * hands event callbacks to the model's event caller. Without an animator or an event caller, the
 * calls that need it do nothing.
 */
#include "game/world/actors/character/AnimationModule.hpp"

#include "engine/core/Registry.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(AnimationModule);

const int AnimationModule::RUN_HASH = engine::Animator::StringToHash("Running");
const int AnimationModule::CARRY_HASH = engine::Animator::StringToHash("Carrying");

void AnimationModule::Initialize() {
    CharacterModuleBase::Initialize();
    // Children may not be switched on yet while the character is being created.
    _animator = GetComponentInChildren<engine::Animator>(true);
    // The animator must be found first, or these resets would be lost. They matter when a pooled
    // character comes back with flags left from its last use.
    SetBoolCarrying(false);
    SetBoolMovement(false);
}

void AnimationModule::SetBoolMovement(bool value) {
    if (auto* a = _animator.Get()) a->SetBool(RUN_HASH, value);
}

void AnimationModule::SetBoolCarrying(bool value) {
    if (auto* a = _animator.Get()) a->SetBool(CARRY_HASH, value);
}

void AnimationModule::PlayAnimation(const std::string& stateName) {
    if (auto* a = _animator.Get()) a->Play(stateName, -1, 0);
}

void AnimationModule::AddEventCallback(AnimationEventType key, std::function<void()> callback) {
    if (AnimationEventCaller* caller = _animationEventCaller.Get())
        caller->AddEventCallback(key, std::move(callback));
}

} // namespace game
