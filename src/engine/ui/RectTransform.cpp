/*
 * Turns anchors, offsets and Transform values into screen frames by walking the object tree.
 * FrameOf climbs to an enabled root canvas or to the topmost object, and ChildFrame then applies
 * one parent-to-child step at a time on the way back down. Nothing is cached, so each query
 * repeats the walk and sees the current values. The setters at the end work backwards: they
 * measure a frame, then correct sizeDelta or anchoredPosition by the difference.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

namespace {

// A zero divisor yields 0, so an element scaled to nothing gives zero coordinates rather than
// infinity or NaN.
float SafeDiv(float a, float b) {
    return b != 0 ? a / b : 0.0f;
}

// Follows where the local x axis ends up: a rotated right vector of (0, 1) reads as 90 degrees.
float ZAngle(const Transform& t) {
    const Vec3 right = t.LocalRotation() * math::kRight;
    return std::atan2(right.y, right.x) * math::kRad2Deg;
}

// Where the child's pivot sits in the parent's units before its own offsets.
struct Placement {
    Vec2 pivotPoint;
    Vec2 size;
    Vec2 pivot;
};

// Without a RectTransform the defaults stretch over the parent. With a 400 x 200 parent at (0, 0),
// both anchors and the pivot at (0.5, 0) and sizeDelta (300, 120), both anchor corners fall on
// (200, 0), so the size is 300 x 120 and pivotPoint is (200, 0).
Placement Place(const Rect& parentRect, const RectTransform* rt) {
    const Vec2 anchorMin = rt ? rt->AnchorMin() : Vec2{0, 0};
    const Vec2 anchorMax = rt ? rt->AnchorMax() : Vec2{1, 1};
    const Vec2 pivot = rt ? rt->Pivot() : Vec2{0.5f, 0.5f};
    const Vec2 aMin = parentRect.Min() + anchorMin * parentRect.Size();
    const Vec2 aMax = parentRect.Min() + anchorMax * parentRect.Size();
    Placement p;
    p.size = (aMax - aMin) + (rt ? rt->SizeDelta() : Vec2{0, 0});
    p.pivotPoint = aMin + (aMax - aMin) * pivot;
    p.pivot = pivot;
    return p;
}

UiFrame RootCanvasFrame(const Canvas& canvas) {
    const Object& o = *canvas.GetObject();
    UiSystem& ui = UiSystem::Of(canvas.GetWorld());
    UiFrame f;
    const float sf = canvas.ScaleFactor();
    if (canvas.GetRenderMode() == RenderMode::WorldSpace) {
        f.worldSpace = true;
        const Transform& t = o.GetTransform();
        const auto screen = ui.WorldToScreen(t.Position());
        f.visible = screen.has_value();
        f.origin = screen.value_or(Vec2{0, 0});
        const Vec3 lossy = t.LossyScale();
        f.scale = Vec2{lossy.x, lossy.y} * sf;
        const auto* rt = o.GetComponent<RectTransform>();
        const Vec2 size = rt ? rt->SizeDelta() : Vec2{0, 0};
        const Vec2 pivot = rt ? rt->Pivot() : Vec2{0.5f, 0.5f};
        // The pivot is local (0, 0): a width of 200 with pivot 0.5 runs from -100 to 100.
        f.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
        f.rotation = ZAngle(t);
        return f;
    }
    // Overlays cover the screen above whatever covers its bottom (a banner).
    const Rect safe = ui.SafeArea();
    f.origin = safe.Position();
    f.scale = {sf, sf};
    // Pixels become canvas units: a safe area 1080 pixels wide at factor 2 is 540 units wide.
    f.rect = Rect(0, 0, SafeDiv(safe.width, sf), SafeDiv(safe.height, sf));
    return f;
}

} // namespace

Vec2 UiFrame::ToLocal(Vec2 screen) const {
    return {SafeDiv(screen.x - origin.x, scale.x), SafeDiv(screen.y - origin.y, scale.y)};
}

Rect UiFrame::ScreenRect() const {
    const Vec2 a = ToScreen(rect.Min());
    const Vec2 b = ToScreen(rect.Max());
    // A negative scale swaps the corners, so they are sorted again before the rectangle is built.
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

UiFrame ChildFrame(const UiFrame& parent, const Object& child) {
    const auto* rt = child.GetComponent<RectTransform>();
    const Transform& t = child.GetTransform();
    const Placement p = Place(parent.rect, rt);
    const Vec2 anchored = rt ? rt->AnchoredPosition() : Vec2{0, 0};
    UiFrame f;
    f.worldSpace = parent.worldSpace;
    f.visible = parent.visible;
    f.origin = parent.ToScreen(p.pivotPoint + anchored);
    if (parent.worldSpace) {
        UiSystem& ui = UiSystem::Of(child.GetWorld());
        const Object* up = child.Parent();
        // The parent's origin already contains its own projected position, so only the screen
        // distance between the two objects is added.
        const auto a = ui.WorldToScreen(t.Position());
        const auto b = up ? ui.WorldToScreen(up->GetTransform().Position()) : std::optional<Vec2>(Vec2{0, 0});
        if (a && b)
            f.origin += *a - *b;
        else
            f.visible = false;
    } else {
        f.origin += parent.scale * Vec2{t.LocalPosition().x, t.LocalPosition().y};
    }
    f.scale = parent.scale * Vec2{t.LocalScale().x, t.LocalScale().y};
    f.rect = Rect(-p.pivot.x * p.size.x, -p.pivot.y * p.size.y, p.size.x, p.size.y);
    f.rotation = parent.rotation + ZAngle(t);
    if (rt && rt->FitInParent() && !parent.worldSpace) {
        // Scaled down (never up) to fit the parent less its margins, and moved
        // inside them; the fit leaves the element's own scale (a pop) alone.
        const Vec4 m = rt->FitMargins();
        const Rect box(parent.rect.x + m.x, parent.rect.y + m.y, parent.rect.width - m.x - m.z,
                       parent.rect.height - m.y - m.w);
        // In a 400 x 600 parent with margins of 20 the box is 360 x 560. An element of 300 x 800
        // gives ratios 1.2 and 0.7, so k is 0.7.
        const float k =
            std::clamp(std::min(SafeDiv(box.width, p.size.x), SafeDiv(box.height, p.size.y)), 0.0f, 1.0f);
        f.scale *= k;
        const Vec2 at = p.pivotPoint + anchored + Vec2{t.LocalPosition().x, t.LocalPosition().y};
        const Vec2 lo = at + f.rect.Min() * k, hi = at + f.rect.Max() * k;
        Vec2 shift{0, 0};
        for (int axis = 0; axis < 2; ++axis) {
            // The lower edge is tested first and wins. With a box from 20 to 380, an element 300
            // wide centred at 100 spans -50 to 250 and shifts by 70.
            if (lo[axis] < box.Min()[axis])
                shift[axis] = box.Min()[axis] - lo[axis];
            else if (hi[axis] > box.Max()[axis])
                shift[axis] = box.Max()[axis] - hi[axis];
        }
        f.origin += parent.scale * shift;
    }
    return f;
}

UiFrame FrameOf(const Object& o) {
    // A disabled canvas is passed over and laid out like an ordinary child.
    if (const auto* canvas = o.GetComponent<Canvas>(); canvas && canvas->Enabled() && canvas->IsRootCanvas())
        return RootCanvasFrame(*canvas);
    if (const Object* parent = o.Parent()) return ChildFrame(FrameOf(*parent), o);
    UiFrame screen;
    const Vec2 size = UiSystem::Of(o.GetWorld()).ScreenSize();
    screen.rect = Rect(0, 0, size.x, size.y);
    return ChildFrame(screen, o);
}

UiFrame RectTransform::Frame() const {
    return FrameOf(*GetObject());
}

void RectTransform::Stretch() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _anchoredPosition = {0, 0};
    _sizeDelta = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    const float current = RectSize()[axis];
    // Size is anchor box plus sizeDelta, so the missing difference goes into sizeDelta: a box of
    // 400 with sizeDelta -20 measures 380, and asking for 300 makes it -100.
    _sizeDelta[axis] += size - current;
}

void RectTransform::SetScreenPosition(Vec2 screen) {
    const Vec2 now = Frame().origin;
    MoveByScreenDelta(screen - now);
}

void RectTransform::MoveByScreenDelta(Vec2 delta) {
    const Object* parent = GetObject()->Parent();
    // anchoredPosition is in the parent's units, so the parent's scale converts the pixels, not
    // the element's own: 10 pixels under scale 2 are 5 units.
    const Vec2 scale = parent ? FrameOf(*parent).scale : Vec2{1, 1};
    _anchoredPosition += Vec2{SafeDiv(delta.x, scale.x), SafeDiv(delta.y, scale.y)};
}

} // namespace engine
