#pragma once
// Keeps a screen UI element over a world position: each frame (and before
// the UI is drawn or hit) its pivot is moved to the screen projection of the
// target's position plus a world offset. While the target is out of view the
// element keeps its place (OnScreen() tells).
//
//   { "type": "WorldFollower", "target": "Farm/Plot1", "offset": [0, 2.5, 0] }
//
// FollowWorldPosition is the same placement as a function, for widgets that
// place themselves with a projection of their own choosing.
#include "engine/core/Handle.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

// Moves the element's pivot to the projection of `world`; false (nothing
// moved) when the projection gives no screen point.
bool FollowWorldPosition(RectTransform& element, const Vec3& world, const WorldToScreenFn& project);

class WorldFollower : public Component {
public:
    Object* Target() const { return _target.Get(); }
    void SetTarget(Object* target) { _target = target; }
    Vec3 Offset() const { return _offset; }
    void SetOffset(Vec3 offset) { _offset = offset; }
    // The last placement found the target on screen.
    bool OnScreen() const { return _onScreen; }

    // Places the element now through the UI service's projection.
    void Follow(UiSystem& ui);

    void OnActivate() override;
    void OnDeactivate() override;

    template <class F> static void Describe(F& f) {
        f.Field("target", &WorldFollower::_target).Field("offset", &WorldFollower::_offset);
    }

private:
    Ref<Object> _target;
    Vec3 _offset{0};
    bool _onScreen = false;
};

} // namespace engine
