#pragma once
// Base of components that listen to the event bus. Switching the component on
// registers it once (the listening flag guards it); switching it off
// unregisters it when RemoveListenerOnDisable is set (the default). A
// component with the flag off stays registered, and hears events, while off.
// Destroying the component always takes it off the bus. The bus's Clear at a
// scene load leaves the listening flag as it is, so a surviving listener hears
// nothing until it is switched off and on again.
//
// Derived classes implement OnEventNotify; those overriding OnActivate,
// OnDeactivate, OnDestroyed or OnApplicationQuit call the base first.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "game/system/IEventListener.hpp"

namespace game {

class EventManager;

class EventListenerBehaviour : public engine::Component, public IEventListener {
public:
    bool IsEventListening() override { return _isListening; }

    template <class F> static void Describe(F& f) {
        f.Field("RemoveListenerOnDisable", &EventListenerBehaviour::RemoveListenerOnDisable)
            .Field("_isListening", &EventListenerBehaviour::_isListening);
    }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void OnApplicationQuit() override;

    bool RemoveListenerOnDisable = true;

private:
    bool _isListening = false;
    bool _isApplicationQuit = false;
    engine::Ref<EventManager> _bus; // the bus it registered with
};

} // namespace game
