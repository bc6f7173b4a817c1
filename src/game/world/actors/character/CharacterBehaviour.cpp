/*
 * Sets up a walking figure and moves it by warping. Initialize binds the navigation agent and
 * InitModules the modules, the carry and the rigid body; until then the members that use them skip
 * the missing part.
 */
#include "game/world/actors/character/CharacterBehaviour.hpp"

#include "engine/core/World.hpp"
#include "game/world/actors/character/CarryModule.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CharacterBehaviour);

void CharacterBehaviour::Initialize() {
    _navAgent = GetComponent<engine::NavAgent>();
    if (engine::NavAgent* agent = _navAgent.Get()) {
        agent->SetUpdateRotation(false);
        agent->SetAcceleration(999);
    }
}

void CharacterBehaviour::InitModules() {
    _modules.clear();
    for (CharacterModuleBase* m : GetObject()->GetComponents<CharacterModuleBase>())
        _modules.emplace_back(m);
    // Initialising starts only after all modules are collected, so a module that asks for another
    // through GetModule finds it in the list.
    for (const auto& m : _modules)
        if (CharacterModuleBase* module = m.Get()) module->Initialize();
    // GetModule adds a carry if the object has none. The game:: prefix is needed because the
    // member function CarryModule hides the class name.
    _carryModule = GetModule<game::CarryModule>();
    if (game::CarryModule* carry = _carryModule.Get()) carry->Clear();
    _rigidbody = GetComponent<engine::RigidBody>();
}

void CharacterBehaviour::OnFrame() {
    if (engine::RigidBody* body = _rigidbody.Get()) body->SetVelocity(engine::Vec3(0));
}

void CharacterBehaviour::Warp(const engine::Transform& destination) {
    if (engine::NavAgent* agent = _navAgent.Get()) agent->Warp(destination.Position());
    GetTransform().SetRotation(destination.Rotation());
}

void CharacterBehaviour::Warp(const engine::Vec3& position) {
    // The transform is set first so that a figure without an agent is placed too.
    GetTransform().SetPosition(position);
    if (engine::NavAgent* agent = _navAgent.Get()) agent->Warp(position);
}

void CharacterBehaviour::Unload() {
    SetEnabled(false);
    GetWorld().Destroy(GetObject());
}

void CharacterBehaviour::OnNavMeshUpdated() {
    if (engine::NavAgent* agent = _navAgent.Get()) agent->SetEnabled(true);
}

} // namespace game
