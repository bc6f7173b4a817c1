/*
 * Ties a component's switching on and off to its registration on the event bus. The bus found at
 * activation is remembered, and removal goes to that one.
 */
#include "game/system/EventListenerBehaviour.hpp"

#include "game/system/EventManager.hpp"
#include "game/system/SystemManager.hpp"

namespace game {

void EventListenerBehaviour::OnActivate() {
    if (_isListening) return;
    EventManager* bus = SystemManager::Event();
    if (!bus) return; // no system object: nothing to listen to yet
    bus->AddListener(this);
    _bus = bus;
    _isListening = true;
}

void EventListenerBehaviour::OnDeactivate() {
    // After a quit notice the registration and its flag stay as they are; only OnDestroyed still
    // removes it.
    if (!RemoveListenerOnDisable || _isApplicationQuit) return;
    if (EventManager* bus = _bus.Get()) bus->RemoveListener(this);
    _isListening = false;
}

void EventListenerBehaviour::OnDestroyed() {
    if (EventManager* bus = _bus.Get()) bus->RemoveAllOf(this);
    _bus = nullptr;
    _isListening = false;
}

void EventListenerBehaviour::OnApplicationQuit() {
    _isApplicationQuit = true;
}

} // namespace game
