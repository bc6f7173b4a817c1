/*
 * Keeps subscribers in a vector, one entry per key.
 */
#include "game/system/KeyedCallbacks.hpp"

#include <exception>
#include <utility>

#include "game/system/DDebug.hpp"

namespace game {

void KeyedCallbacks::Add(Key key, Callback callback) {
    Remove(key);
    _entries.push_back({key, std::move(callback)});
}

void KeyedCallbacks::Remove(Key key) {
    std::erase_if(_entries, [key](const Entry& e) { return e.key == key; });
}

void KeyedCallbacks::CallAll() const {
    // The copy keeps a callback alive while it runs, even if it removes itself. A subscriber
    // removed during the round is still called in it.
    const std::vector<Entry> snapshot = _entries;
    try {
        for (const Entry& e : snapshot)
            if (e.callback) e.callback();
    } catch (const std::exception& e) {
        DDebug::LogError(e.what());
    } catch (...) {
        DDebug::LogError("[TimeManager] a subscriber failed");
    }
}

} // namespace game
