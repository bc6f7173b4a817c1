/*
 * Finds the canvas chain above an object and works out screen pixels per canvas unit. Scale
 * questions climb to the root canvas, whose settings alone decide the answer. Activation registers
 * the canvas with the world's UiSystem and deactivation removes it.
 */
#include "engine/ui/Canvas.hpp"

#include <cmath>

#include "engine/ui/UiSystem.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

Canvas* FindCanvas(const Object* o) {
    for (; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, as FindCanvas would otherwise return this canvas itself.
    const Object* parent = GetObject()->Parent();
    return FindCanvas(parent) == nullptr;
}

const Canvas* Canvas::RootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* up = FindCanvas(c->GetObject()->Parent()))
        c = up;
    return c;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    if (root != this) return root->ScaleFactor();
    const float constant = _scaleFactor > 0 ? _scaleFactor : 1.0f;
    if (_renderMode == RenderMode::WorldSpace)
        return _scaleWithScreen ? constant * ReferenceScale() : constant;
    if (_scaleMode == CanvasScaleMode::ConstantPixelSize) return constant;
    return ReferenceScale();
}

float Canvas::ReferenceScale() const {
    const Vec2 screen = UiSystem::Of(GetWorld()).ScreenSize();
    // Written as !(x > 0) so NaN is caught along with zero and negatives before the division and
    // logarithm.
    if (!(_referenceResolution.x > 0) || !(_referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0))
        return 1.0f;
    const bool landscapeOnPortrait = screen.x > screen.y && _referenceResolution.y > _referenceResolution.x;
    const float m = math::Clamp01(landscapeOnPortrait ? _landscapeMatchWidthOrHeight : _matchWidthOrHeight);
    const float logW = std::log2(screen.x / _referenceResolution.x);
    const float logH = std::log2(screen.y / _referenceResolution.y);
    // Blending logarithms keeps opposite ratios balanced: width x2 and height x0.5 at m = 0.5 give
    // 1, not 1.25.
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::OnActivate() {
    UiSystem::Of(GetWorld()).RegisterCanvas(this);
}
void Canvas::OnDeactivate() {
    UiSystem::Of(GetWorld()).UnregisterCanvas(this);
}

} // namespace engine
