#pragma once
// Pointer events on UI objects. A component receives them by implementing the
// interfaces next to engine::Component:
//
//   class PressScaler : public engine::Component, public engine::IPointerPressHandler,
//                       public engine::IPointerReleaseHandler {
//       void OnPress(const engine::PointerEvent& e) override { ... }
//       void OnRelease(const engine::PointerEvent& e) override { ... }
//   };
//
// UiSystem routes them (see UiSystem.hpp): a press goes to the nearest object,
// from the raycast hit upward, that has a press handler; its release goes to
// the same object wherever the pointer is let go; a click goes to the nearest
// object with a click handler when press and release hit that same object
// and no drag started in between. Only active and enabled components receive
// events.
#include "engine/math/Math.hpp"

namespace engine {

class Object;

struct PointerEvent {
    Vec2 position{0};              // screen pixels, origin bottom-left, y up
    Vec2 pressPosition{0};         // where the pointer went down
    Vec2 delta{0};                 // movement since the previous pointer event
    Object* hitObject = nullptr;   // what the raycast hit at `position` (may be none)
    Object* pressObject = nullptr; // the object that received the press
    bool dragging = false;
};

class IPointerPressHandler {
public:
    virtual ~IPointerPressHandler() = default;
    virtual void OnPress(const PointerEvent& e) = 0;
};

class IPointerReleaseHandler {
public:
    virtual ~IPointerReleaseHandler() = default;
    virtual void OnRelease(const PointerEvent& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

// Receives a drag once the pointer has moved far enough after a press
// (UiSystem::kDragThreshold); a started drag cancels the click.
class IPointerDragHandler {
public:
    virtual ~IPointerDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& e) = 0;
    virtual void OnEndDrag(const PointerEvent& /*e*/) {}
};

} // namespace engine
