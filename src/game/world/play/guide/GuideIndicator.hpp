#pragma once
// The screen indicator of the guide: while the target is off screen an arrow
// at the screen's edge turns towards it; while it is on screen a marker
// floats above it, and the player's arrival (within about 2.24 units) hides
// the guide's markers.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class Camera;
class RectTransform;
class Transform;
} // namespace engine

namespace game {

class GuideIndicator : public engine::Component {
public:
    float BoarderOffset = 20;

    void StartIndicator(engine::Transform* target, engine::Transform* center);
    void HideIndicator();

    bool IsStarted() const { return _isStarted; }
    engine::Object* Target() const { return _target.Get(); }
    bool IsArrowShown() const;
    bool IsMarkerShown() const;
    // Where the arrow pointer sits on the screen (pixels).
    engine::Vec2 PointerPosition() const;
    float ArrowAngle() const { return _arrowAngle; }

    template <class F> static void Describe(F& f) {
        f.Field("_arrowParent", &GuideIndicator::_arrowParent)
            .Field("_arrowPointer", &GuideIndicator::_arrowPointer)
            .Field("_questMarker", &GuideIndicator::_questMarker)
            .Field("BoarderOffset", &GuideIndicator::BoarderOffset);
    }

    void OnAfterFrame() override;

private:
    engine::Ref<engine::Object> _arrowParent;
    engine::Ref<engine::Object> _arrowPointer;
    engine::Ref<engine::Object> _questMarker;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Object> _target;
    engine::Ref<engine::Object> _center;
    bool _isStarted = false;
    float _arrowAngle = 0;
    engine::Vec2 _pointer{0, 0};
};

} // namespace game
