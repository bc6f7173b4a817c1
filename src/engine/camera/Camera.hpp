#pragma once
// A perspective camera at its object's transform, looking along the object's
// forward axis. Camera::Main is the active camera tagged "MainCamera" (else the
// first active camera). World-to-screen projection for a screen size, in
// pixels with the origin at the bottom-left corner:
//
//   { "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "Camera", "fieldOfView": 40 } ] }
//
//   engine::Camera* cam = engine::Camera::Main(world);
//   std::optional<Vec2> p = cam->WorldToScreen(target.Position(), ui.ScreenSize());
//
// The UI's world-to-screen function is wired with it, e.g.
//   ui.SetWorldToScreen([&](const Vec3& p) -> std::optional<Vec2> {
//       auto* cam = engine::Camera::Main(world);
//       return cam ? cam->WorldToScreen(p, ui.ScreenSize()) : std::nullopt; });
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"
#include "engine/math/Projection.hpp"

namespace engine {

class Camera : public Component {
public:
    template <class F> static void Describe(F& f) {
        f.Field("fieldOfView", &Camera::_fieldOfView)
            .Field("nearClip", &Camera::_nearClip)
            .Field("farClip", &Camera::_farClip)
            .Field("backgroundColor", &Camera::_backgroundColor);
    }

    static Camera* Main(World& world);

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }
    void SetClipPlanes(float nearClip, float farClip) {
        _nearClip = nearClip;
        _farClip = farClip;
    }
    const Color& BackgroundColor() const { return _backgroundColor; }

    math::CameraPose Pose() const;
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
    std::optional<Vec2> WorldToScreen(const Vec3& world, Vec2 screenSize) const;

    void OnActivate() override;
    void OnDeactivate() override;

private:
    float _fieldOfView = 60;
    float _nearClip = 0.3f;
    float _farClip = 1000;
    Color _backgroundColor{0.45f, 0.7f, 0.9f, 1};
};

} // namespace engine
