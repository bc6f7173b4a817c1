/*
 * Turns what the input source reports into per-frame state and passes pointer events on to
 * listeners. Refresh clears the one-frame flags, polls the source, then updates position and held
 * state for each event before Dispatch offers it round, so a listener reads state that matches its
 * event. Stick, position and held state carry over between frames.
 */
#include "engine/input/InputSystem.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Log.hpp"

namespace engine {

InputSystem::InputSystem(World&) {}
InputSystem::~InputSystem() = default;

InputSystem& InputSystem::Current() {
    return World::Current().Service<InputSystem>();
}

void InputSystem::SetSource(std::unique_ptr<IInputSource> source) {
    // Cast before the move empties the argument. Another kind of source, or null, leaves this
    // null, so UseScript then installs a new script.
    _script = dynamic_cast<ScriptedInputSource*>(source.get());
    _source = std::move(source);
}

ScriptedInputSource& InputSystem::UseScript() {
    if (!_script) SetSource(std::make_unique<ScriptedInputSource>());
    return *_script;
}

int InputSystem::AddPointerListener(PointerListener listener, int order) {
    const int id = _nextListener++;
    // Stable: equal orders keep the order they were added in.
    auto at = std::upper_bound(_listeners.begin(), _listeners.end(), order,
                               [](int o, const Listener& l) { return o < l.order; });
    // With orders 0, 0 and 100 listed, a new 0 goes in at index 2.
    _listeners.insert(at, Listener{id, order, std::move(listener)});
    return id;
}

void InputSystem::RemovePointerListener(int id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void InputSystem::Dispatch(const PointerInput& event) {
    // A listener may add or remove listeners: walk a copy of the ids.
    std::vector<int> ids;
    ids.reserve(_listeners.size());
    for (const auto& l : _listeners)
        ids.push_back(l.id);
    for (int id : ids) {
        // Looked up again because an earlier listener may have removed this one; listeners added
        // meanwhile wait for the next event.
        auto it = std::find_if(_listeners.begin(), _listeners.end(),
                               [id](const Listener& l) { return l.id == id; });
        if (it == _listeners.end() || !it->fn) continue;
        // The copy keeps the callable alive if it removes itself while running.
        PointerListener fn = it->fn;
        bool consumed = false;
        try {
            consumed = fn(event);
        } catch (const std::exception& e) {
            Log::Error(std::string("pointer listener failed: ") + e.what());
        } catch (...) {
            Log::Error("pointer listener failed");
        }
        if (consumed) break;
    }
}

void InputSystem::Refresh() {
    _pressed = false;
    _released = false;
    _backPressed = false;
    if (!_source) return;
    InputFrame frame;
    _source->Poll(frame);
    if (frame.stick) {
        Vec2 s = *frame.stick;
        if (!(s.x == s.x) || !(s.y == s.y)) s = Vec2(0); // NaN from a device
        const float len = glm::length(s);
        // (3, 4) has length 5 and becomes (0.6, 0.8).
        _stick = len > 1 ? s / len : s;
    }
    _backPressed = frame.backPresses > 0;
    for (const PointerInput& e : frame.pointer) {
        _position = e.position;
        if (e.action == PointerAction::Press) {
            _held = true;
            _pressed = true;
        } else if (e.action == PointerAction::Release) {
            _held = false;
            _released = true;
        }
        Dispatch(e);
    }
}

} // namespace engine
