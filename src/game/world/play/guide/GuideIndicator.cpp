/*
 * Each frame after StartIndicator, OnAfterFrame projects the target into screen space and picks
 * one of two displays: an arrow clamped to the screen's edge or a marker above the target. The
 * object's active state follows _isStarted, and losing the camera or the target ends the run
 * through HideIndicator. The arrow's angle and edge position are kept in fields, which the
 * accessors read back.
 */
#include "game/world/play/guide/GuideIndicator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/world/play/guide/GuideManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(GuideIndicator);

namespace {
bool Shown(const engine::Ref<engine::Object>& o) {
    engine::Object* obj = o.Get();
    return obj && obj->ActiveSelf();
}
void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* obj = o.Get()) obj->SetActive(on);
}
} // namespace

void GuideIndicator::StartIndicator(engine::Transform* target, engine::Transform* center) {
    // Objects are held by handle rather than by transform pointer, since the target is read again
    // on later frames; a null target makes the next OnAfterFrame hide the indicator.
    _target = target ? target->GetObject() : nullptr;
    _center = center ? center->GetObject() : nullptr;
    _camera = engine::Camera::Main(GetWorld());
    _isStarted = true;
    GetObject()->SetActive(true);
}

void GuideIndicator::HideIndicator() {
    _isStarted = false;
    GetObject()->SetActive(false);
}

bool GuideIndicator::IsArrowShown() const {
    return _isStarted && Shown(_arrowParent);
}

bool GuideIndicator::IsMarkerShown() const {
    return _isStarted && Shown(_questMarker);
}

engine::Vec2 GuideIndicator::PointerPosition() const {
    return _pointer;
}

void GuideIndicator::OnAfterFrame() {
    if (!_isStarted) {
        GetObject()->SetActive(false);
        return;
    }
    engine::Camera* camera = _camera.Get();
    engine::Object* target = _target.Get();
    if (!camera || !target) {
        HideIndicator();
        return;
    }
    const engine::Vec2 screen = engine::UiSystem::Of(GetWorld()).ScreenSize();
    const engine::Vec3 targetPos = target->GetTransform().Position();
    engine::Vec3 p = camera->WorldToScreenPoint(targetPos, screen);
    // A target behind the camera projects through it, mirrored about the
    // screen's middle: mirrored back, it lies past the edge on its own side.
    const bool behind = !(p.z > 0);
    if (behind) p = {screen.x - p.x, screen.y - p.y, p.z};
    // Being behind counts as off screen by itself, because a mirrored point can still land inside
    // the screen bounds.
    const bool offScreen = behind || p.x < 0 || p.x > screen.x || p.y < 0 || p.y > screen.y;
    Show(_arrowParent, offScreen);
    Show(_questMarker, !offScreen);
    const engine::Object* center = _center.Get();
    // With no centre the target's own position stands in: the angle becomes 0 and the arrival test
    // passes as soon as the target is on screen.
    const engine::Vec3 centerPos = center ? center->GetTransform().Position() : targetPos;
    if (offScreen) {
        float angle = std::atan2(targetPos.z - centerPos.z, targetPos.x - centerPos.x) * 180.0f / 3.14159265f;
        // Brings atan2's -180..180 range to 0..360: a target straight down the z axis from the
        // centre gives -90, stored as 270.
        if (angle < 0) angle += 360;
        _arrowAngle = angle;
        if (engine::Object* arrow = _arrowParent.Get())
            arrow->GetTransform().SetLocalEulerAngles({0, 0, angle});
        // Inside the part of the screen the UI has: above a banner at the bottom.
        const float bottom = engine::UiSystem::Of(GetWorld()).BottomInset();
        _pointer = {std::clamp(p.x, BoarderOffset, screen.x - BoarderOffset),
                    std::clamp(p.y, bottom + BoarderOffset, std::max(bottom, screen.y - BoarderOffset))};
        if (engine::Object* pointer = _arrowPointer.Get())
            if (auto* rect = pointer->GetComponent<engine::RectTransform>())
                rect->SetScreenPosition(_pointer);
        return;
    }
    const float dx = targetPos.x - centerPos.x, dz = targetPos.z - centerPos.z;
    if (dx * dx + dz * dz < 5) {
        // Going through the manager also clears the player's quest indicator; without a manager
        // just this object is hidden.
        if (GuideManager* guide = GameManager::Guide())
            guide->HideIndicator();
        else
            HideIndicator();
        return;
    }
    const engine::Vec3 raised = camera->WorldToScreenPoint(targetPos + engine::Vec3(0, 2, 0), screen);
    if (engine::Object* marker = _questMarker.Get())
        if (auto* rect = marker->GetComponent<engine::RectTransform>())
            rect->SetScreenPosition({raised.x, raised.y});
}

} // namespace game
