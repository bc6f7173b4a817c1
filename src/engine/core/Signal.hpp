#pragma once
// A list of listeners owned by what emits them, with scoped connections: the
// emitter holds the Signal, each listener holds the Connection it was given.
//
//   engine::Signal<int> onChanged;                                   // the emitter's member
//   _changed = emitter.onChanged.Connect([this](int v) { Show(v); }); // the listener's Connection
//   onChanged.Emit(3);
//
// A connection ends when its Connection is destroyed, reset or assigned
// anew, or when the signal is destroyed, whichever comes first; so a listener
// that holds its Connection as a member is never called after it is gone,
// and a Connection outliving its signal is harmless. Emit calls the listeners
// connected when it starts, in the order they connected, skipping any that is
// disconnected meanwhile (by a listener before it); one connected meanwhile is
// called from the next Emit on. An exception from a listener leaves Emit (the
// listeners after it are not called this time) and reaches the emitter;
// EmitContained logs it instead and calls the others (a widget's listeners).
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

namespace detail {
struct SignalSlotState {
    bool connected = true;
};
} // namespace detail

class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : _slot(std::move(other._slot)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _slot = std::move(other._slot);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    // Ends the connection now; nothing when it has already ended.
    void Disconnect() {
        if (auto slot = _slot.lock()) slot->connected = false;
        _slot.reset();
    }
    // Whether the listener is still called: neither side has ended it.
    bool Connected() const {
        auto slot = _slot.lock();
        return slot && slot->connected;
    }

private:
    template <class... Args> friend class Signal;
    explicit Connection(std::weak_ptr<detail::SignalSlotState> slot) : _slot(std::move(slot)) {}
    std::weak_ptr<detail::SignalSlotState> _slot;
};

template <class... Args> class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    // A copy of an emitter starts with no listeners of its own.
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }
    ~Signal() { DisconnectAll(); }

    // Adds a listener at the end; it is called until the returned Connection
    // ends. An empty function gives an empty Connection and is not added.
    [[nodiscard]] Connection Connect(Listener listener) {
        Prune();
        if (!listener) return {};
        auto slot = std::make_shared<Slot>();
        slot->listener = std::move(listener);
        std::weak_ptr<detail::SignalSlotState> handle = slot;
        _slots.push_back(std::move(slot));
        return Connection(std::move(handle));
    }

    // Ends every connection (their Connections report it).
    void DisconnectAll() {
        for (const auto& slot : _slots)
            slot->connected = false;
        _slots.clear();
    }

    // The listeners still connected.
    int Count() const {
        int count = 0;
        for (const auto& slot : _slots)
            count += slot->connected ? 1 : 0;
        return count;
    }

    // Touches nothing of the signal once the listeners run, so a listener
    // may destroy the emitter itself.
    void Emit(Args... args) const {
        if (_slots.empty()) return;
        const std::vector<std::shared_ptr<Slot>> snapshot = _slots;
        for (const auto& slot : snapshot)
            if (slot->connected) slot->listener(args...);
    }

    // As Emit, but a listener that throws is logged (after `what`) and the
    // others still run.
    void EmitContained(const char* what, Args... args) const {
        if (_slots.empty()) return;
        const std::vector<std::shared_ptr<Slot>> snapshot = _slots;
        for (const auto& slot : snapshot) {
            if (!slot->connected) continue;
            try {
                slot->listener(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string(what) + ": " + ex.what());
            } catch (...) {
                Log::Error(std::string(what) + ": unknown exception");
            }
        }
    }

private:
    struct Slot : detail::SignalSlotState {
        Listener listener;
    };
    // Ended connections leave the list when the next one is made.
    void Prune() {
        std::erase_if(_slots, [](const std::shared_ptr<Slot>& slot) { return !slot->connected; });
    }
    std::vector<std::shared_ptr<Slot>> _slots;
};

} // namespace engine
