#pragma once
// Input for tests and scripted players: what is queued is delivered at the
// next input refresh (the next World::Step); the stick stays where it was set.
//
//   auto& script = world.Service<engine::InputSystem>().UseScript();
//   script.SetStick({0, 1});          // held until changed
//   script.Press({540, 300});         // pointer down ...
//   script.Move({540, 420});
//   script.Release({540, 420});       // ... and up, all in the next frame
//   script.PressBack();
//   world.Step(1.0f / 60);
#include "engine/input/IInputSource.hpp"

namespace engine {

class ScriptedInputSource final : public IInputSource {
public:
    void SetStick(Vec2 value);
    void ReleaseStick() { SetStick({0, 0}); }
    void Press(Vec2 position) { Queue(PointerAction::Press, position); }
    void Move(Vec2 position) { Queue(PointerAction::Move, position); }
    void Release(Vec2 position) { Queue(PointerAction::Release, position); }
    // Press and release at the same point, in one frame.
    void Tap(Vec2 position);
    void PressBack() { ++_back; }

    void Poll(InputFrame& frame) override;

private:
    void Queue(PointerAction action, Vec2 position) { _pointer.push_back({action, position}); }
    std::optional<Vec2> _stick;
    std::vector<PointerInput> _pointer;
    int _back = 0;
};

} // namespace engine
