/*
 * Queues scripted pointer events and back presses until Poll hands them over once, while a stick
 * value, once set, is reported on each poll.
 */
#include "engine/input/ScriptedInputSource.hpp"

namespace engine {

void ScriptedInputSource::SetStick(Vec2 value) {
    _stick = value;
}

void ScriptedInputSource::Tap(Vec2 position) {
    Press(position);
    Release(position);
}

void ScriptedInputSource::Poll(InputFrame& frame) {
    if (_stick) frame.stick = *_stick;
    frame.pointer.insert(frame.pointer.end(), _pointer.begin(), _pointer.end());
    frame.backPresses += _back;
    _pointer.clear();
    _back = 0;
}

} // namespace engine
