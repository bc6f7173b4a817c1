#pragma once
// The global event bus, a component of the system object reached through
// SystemManager::Event(). Synchronous: Notify calls, in registration order,
// every listener that answered IsEventListening() when the event was raised
// (a snapshot), so handlers may add or remove listeners, or raise further
// events, during a dispatch.
//
//   SystemManager::Event()->Notify(EVENT_TYPE::LETTERBOX, true);
//
// A listener that is also a component or object (engine::Tracked) is skipped
// and dropped once it has been destroyed, so no handler of a destroyed
// listener is ever called. A plain listener must remove itself before it dies.
#include <cstddef>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/system/IEventListener.hpp"

namespace game {

class EventManager : public engine::Component {
public:
    // Appends the listener (a listener may be registered more than once).
    void AddListener(IEventListener* listener);
    // Removes the listener's first registration; unknown listeners are ignored.
    void RemoveListener(IEventListener* listener);
    // Removes every registration of the listener.
    void RemoveAllOf(IEventListener* listener);
    // Calls OnEventNotify on a snapshot of the listening listeners. An
    // exception from a handler ends the dispatch and reaches the caller.
    void Notify(EVENT_TYPE eventType, const EventMessage& msg = {});
    // Drops every listener without telling them.
    void Clear();

    // Registrations whose listener is still alive.
    size_t ListenerCount() const;
    bool IsRegistered(const IEventListener* listener) const;

private:
    struct Entry {
        IEventListener* listener = nullptr;
        engine::Handle handle{}; // set when the listener is tracked
        bool Alive() const;
    };
    std::vector<Entry> _listeners;
    std::vector<std::vector<Entry>> _spareLists; // temporary lists of dispatches, reused
};

} // namespace game
