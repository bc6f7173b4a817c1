#pragma once
// A list of listeners that a widget calls, such as a button's click or a
// toggle's value change:
//
//   int id = button->onClick.AddListener([this] { Close(); });
//   button->onClick.RemoveListener(id);      // or RemoveAllListeners()
//
// Invoke calls the listeners present when it starts, in the order they were
// added; a listener added or removed meanwhile takes effect from the next
// call. A listener that throws is logged and the others still run.
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener; an empty function is not added (0).
    int AddListener(Listener listener) {
        if (!listener) return 0;
        const int id = ++_nextId;
        _listeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = _listeners;
        for (const auto& e : snapshot) {
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string("UI event listener failed: ") + ex.what());
            } catch (...) {
                Log::Error("UI event listener failed: unknown exception");
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 0;
};

} // namespace engine
