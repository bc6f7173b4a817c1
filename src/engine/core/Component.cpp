/*
 * Passes a component's requests on to its object and world, so they need the component to be
 * attached to an object. SetEnabled is the one with rules of its own: it records the flag and
 * tells the world only when the change takes effect now.
 */
#include "engine/core/Component.hpp"

#include <typeinfo>

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"

namespace engine {

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}
World& Component::GetWorld() const {
    return _object->GetWorld();
}
const std::string& Component::Name() const {
    return _object->Name();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On a prototype, or while the object is being built, only the flag changes; nothing is
    // activated or deactivated.
    if (_destroyed || !_object || _object->_prototype || _object->_constructing) return;
    if (!_object->ActiveInHierarchy()) return;
    if (enabled)
        GetWorld().ActivateComponent(this);
    else
        GetWorld().DeactivateComponent(this);
}

std::string Component::TypeName() const {
    // typeid of *this gives the concrete class, even when called through a Component pointer.
    if (const ComponentType* t = ComponentRegistry::Instance().Find(std::type_index(typeid(*this))))
        return t->name;
    return typeid(*this).name();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetWorld().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    GetWorld().StopAllRoutines(this);
}

void Component::Invoke(std::function<void()> action, float seconds, bool realTime) {
    GetWorld().AddDelayedCall(this, std::move(action), seconds, realTime);
}
void Component::CancelInvokes() {
    GetWorld().CancelDelayedCalls(this);
}

} // namespace engine
