#pragma once
// Base of every walking figure (the farmer, customers, workers, the truck's
// driver): a navigation agent, a kinematic rigid body, its stats and its
// modules, small components that each add one ability.
//
//   character->Initialize();     // agent settings
//   character->InitModules();    // collect, initialise, empty the carry
//   character->GetModule<AnimationModule>()->SetBoolMovement(true);
//   character->CarryModule()->AddItem(good, true, false);
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/world/actors/character/CharacterModuleBase.hpp"
#include "game/world/actors/character/CharacterStat.hpp"

namespace game {

class CarryModule;

class CharacterBehaviour : public engine::Component {
public:
    CharacterStat Stat;

    // Takes the navigation agent, which must not turn the object itself (the
    // movement does), with an acceleration that reaches full speed at once.
    virtual void Initialize();
    // Collects the object's modules in component order, initialises them and
    // empties the carry.
    void InitModules();
    // The first module of type T; one the object lacks is found on it or
    // added, initialised once and kept.
    template <class T> T* GetModule();

    game::CarryModule* CarryModule() const { return _carryModule.Get(); }
    engine::NavAgent* GetNavAgent() const { return _navAgent.Get(); }
    engine::RigidBody* GetRigidbody() const { return _rigidbody.Get(); }

    // Places the agent at the destination, turned as it is.
    void Warp(const engine::Transform& destination);
    void Warp(const engine::Vec3& position);
    // Switches the component off and destroys its object.
    void Unload();
    void OnNavMeshUpdated();

    void OnFrame() override;

protected:
    engine::Ref<engine::NavAgent> _navAgent;
    std::vector<engine::Ref<CharacterModuleBase>> _modules;
    engine::Ref<game::CarryModule> _carryModule;
    engine::Ref<engine::RigidBody> _rigidbody;
};

template <class T> T* CharacterBehaviour::GetModule() {
    for (const auto& m : _modules)
        if (auto* t = dynamic_cast<T*>(m.Get())) return t;
    T* module = GetObject()->GetComponent<T>();
    if (!module) module = GetObject()->AddComponent<T>();
    module->Initialize();
    _modules.emplace_back(module);
    return module;
}

} // namespace game
