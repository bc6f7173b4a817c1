#pragma once
// The world's input, refreshed once per frame in the input phase (after the
// fixed steps, before the per-frame hooks) from its source.
//
//   auto& input = world.Service<engine::InputSystem>();
//   input.SetSource(std::make_unique<MyWindowInput>());   // or input.UseScript() in tests
//   Vec2 stick = input.Stick();                           // the device's stick or keys
//   if (input.BackPressed()) { ... }                      // this frame
//   if (input.PointerPressed()) { Vec2 p = input.PointerPosition(); }
//
// Pointer events also go, in the order they happened, to listeners in order
// of their `order` (lowest first); a listener that returns true consumes the
// event for those after it (the UI listens first, the on-screen joystick
// takes only what the UI left). Screen points are pixels, origin bottom-left,
// y up.
//
//   int id = input.AddPointerListener([&](const engine::PointerInput& e) {
//       if (e.action == engine::PointerAction::Press) ui.PointerDown(e.position); ...
//       return ui.IsPointerOverUi(e.position);
//   }, 0);
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/input/IInputSource.hpp"
#include "engine/input/ScriptedInputSource.hpp"

namespace engine {

class InputSystem final : public WorldService {
public:
    using PointerListener = std::function<bool(const PointerInput& event)>;

    explicit InputSystem(World& world);
    ServicePriority Priority() const override { return ServicePriority::Input; }
    ~InputSystem() override;
    static InputSystem& Current();

    void SetSource(std::unique_ptr<IInputSource> source);
    IInputSource* Source() const { return _source.get(); }
    // Installs a scripted source (once) and returns it.
    ScriptedInputSource& UseScript();

    // The device's stick, clamped to unit length.
    Vec2 Stick() const { return _stick; }
    bool PointerHeld() const { return _held; }
    bool PointerPressed() const { return _pressed; }   // went down this frame
    bool PointerReleased() const { return _released; } // came up this frame
    Vec2 PointerPosition() const { return _position; }
    bool BackPressed() const { return _backPressed; } // this frame

    int AddPointerListener(PointerListener listener, int order = 0);
    void RemovePointerListener(int id);

    // Reads the source and hands out its events (the input phase).
    void Refresh();
    void OnInput() override { Refresh(); }

private:
    struct Listener {
        int id;
        int order;
        PointerListener fn;
    };
    void Dispatch(const PointerInput& event);

    std::unique_ptr<IInputSource> _source;
    ScriptedInputSource* _script = nullptr;
    std::vector<Listener> _listeners;
    int _nextListener = 1;
    Vec2 _stick{0};
    bool _held = false;
    bool _pressed = false;
    bool _released = false;
    Vec2 _position{0};
    bool _backPressed = false;
};

} // namespace engine
