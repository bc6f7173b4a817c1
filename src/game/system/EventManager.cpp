/*
 * Keeps registrations in order and delivers each event to them synchronously. A registration pairs
 * the listener's pointer with a handle, which decides whether the pointer may still be followed.
 * Notify purges dead entries, copies the listening ones and calls from that copy.
 */
#include "game/system/EventManager.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"

namespace game {

bool EventManager::Entry::Alive() const {
    // Index 0 marks an untracked listener, which counts as alive until it is removed.
    return handle.index == 0 || engine::HandleTable::Alive(handle);
}

void EventManager::AddListener(IEventListener* listener) {
    if (!listener) {
        engine::Log::Error("[EventManager] AddListener: listener is null");
        return;
    }
    Entry e;
    e.listener = listener;
    if (auto* tracked = dynamic_cast<engine::Tracked*>(listener)) e.handle = tracked->GetHandle();
    _listeners.push_back(e);
}

void EventManager::RemoveListener(IEventListener* listener) {
    if (!listener) {
        engine::Log::Error("[EventManager] RemoveListener: listener is null");
        return;
    }
    // A dead entry can hold the same address as a newer listener, so it must not be taken for the
    // match.
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [&](const Entry& e) { return e.listener == listener && e.Alive(); });
    if (it != _listeners.end()) _listeners.erase(it);
}

void EventManager::RemoveAllOf(IEventListener* listener) {
    // Matches by address alone, so entries whose handle is already dead go too.
    std::erase_if(_listeners, [&](const Entry& e) { return e.listener == listener; });
}

void EventManager::Notify(EVENT_TYPE eventType, const EventMessage& msg) {
    // Entries of destroyed listeners go first; their pointers may be reused.
    std::erase_if(_listeners, [](const Entry& e) { return !e.Alive(); });

    // A nested Notify takes a list of its own, so it cannot disturb the outer dispatch.
    std::vector<Entry> snapshot;
    if (!_spareLists.empty()) {
        snapshot = std::move(_spareLists.back());
        _spareLists.pop_back();
    }
    snapshot.clear();
    // The list is given back even when a handler throws.
    struct GiveBack {
        EventManager* bus;
        engine::Handle busHandle;
        std::vector<Entry>& list;
        ~GiveBack() {
            // A handler may have destroyed the bus, so its members are touched only while its
            // handle is alive.
            if (!engine::HandleTable::Alive(busHandle)) return;
            list.clear();
            bus->_spareLists.push_back(std::move(list));
        }
    } giveBack{this, GetHandle(), snapshot};

    // Index and copy, because IsEventListening may itself register a listener and reallocate the
    // vector.
    for (size_t i = 0; i < _listeners.size(); ++i) {
        const Entry e = _listeners[i];
        if (e.Alive() && e.listener->IsEventListening()) snapshot.push_back(e);
    }
    // Checked again because an earlier handler may have destroyed this listener. One that was
    // merely removed still gets this event.
    for (const Entry& e : snapshot)
        if (e.Alive()) e.listener->OnEventNotify(eventType, msg);
}

void EventManager::Clear() {
    _listeners.clear();
}

size_t EventManager::ListenerCount() const {
    return static_cast<size_t>(
        std::count_if(_listeners.begin(), _listeners.end(), [](const Entry& e) { return e.Alive(); }));
}

bool EventManager::IsRegistered(const IEventListener* listener) const {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](const Entry& e) { return e.listener == listener && e.Alive(); });
}

ENGINE_REGISTER_COMPONENT(EventManager);

} // namespace game
