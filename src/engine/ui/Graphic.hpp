#pragma once
// Base of everything a canvas draws (Image, RawImage, Text): a colour, and
// whether the pointer can hit it (raycastTarget). A disabled graphic is
// neither drawn nor hit. Press transitions tint a graphic without touching
// its own colour; DrawColor() is what is drawn: colour x tint, alpha x the
// alpha of the canvas groups above.
#include "engine/core/Component.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Registry.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& c) { _tint = c; }
    Color DrawColor() const;

    Rect ScreenRect() const;

    template <class F> static void Describe(F& f) {
        f.Field("color", &Graphic::_color).Field("raycastTarget", &Graphic::_raycastTarget);
    }

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
};

} // namespace engine
