/*
 * Scrolls by moving the content rectangle in screen space and reads the position back from where
 * the two rectangles lie, so no scroll offset is stored. The public movers take the position
 * first, move, then hand the old one to Report, which emits only on a difference. Drag events feed
 * ScrollBy, which may overshoot for a moment until Clamp pulls the content back.
 */
#include "engine/ui/ScrollView.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollView);

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

float ScrollView::NormalizedAlong(int axis) const {
    RectTransform* content = Content();
    RectTransform* view = Viewport();
    if (!content || !view) return 0;
    const Rect c = content->ScreenRect();
    const Rect v = view->ScreenRect();
    const float range = c.Size()[axis] - v.Size()[axis];
    // Content no larger than the viewport has no range; the negated test also catches NaN and
    // keeps the division below from dividing by zero.
    if (!(range > 0)) return 0;
    // Content 300 wide starting at -50 in a 100 wide viewport starting at 0 gives 50 / 200 = 0.25.
    // Overshoot gives a result outside 0..1, which Clamp relies on.
    return (v.Min()[axis] - c.Min()[axis]) / range;
}

void ScrollView::PlaceAlong(int axis, float n) {
    RectTransform* content = Content();
    RectTransform* view = Viewport();
    if (!content || !view) return;
    const Rect c = content->ScreenRect();
    const Rect v = view->ScreenRect();
    const float range = c.Size()[axis] - v.Size()[axis];
    if (!(range > 0)) return;
    Vec2 delta{0, 0};
    // The inverse of NormalizedAlong: with n 0.25, range 200 and the viewport's edge at 0, the
    // content's edge belongs at -50.
    delta[axis] = (v.Min()[axis] - math::Clamp01(n) * range) - c.Min()[axis];
    content->MoveByScreenDelta(delta);
}

void ScrollView::Report(Vec2 before) {
    const Vec2 now = NormalizedPosition();
    if (now != before) onValueChanged.EmitContained("UI event listener failed", now);
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
    const Vec2 before = NormalizedPosition();
    PlaceAlong(0, n.x);
    PlaceAlong(1, n.y);
    Report(before);
}

void ScrollView::SetHorizontalNormalizedPosition(float n) {
    const Vec2 before = NormalizedPosition();
    PlaceAlong(0, n);
    Report(before);
}

void ScrollView::SetVerticalNormalizedPosition(float n) {
    const Vec2 before = NormalizedPosition();
    PlaceAlong(1, n);
    Report(before);
}

void ScrollView::Clamp() {
    for (int axis = 0; axis < 2; ++axis) {
        const float n = NormalizedAlong(axis);
        if (n < 0 || n > 1) PlaceAlong(axis, n);
    }
}

void ScrollView::ScrollBy(Vec2 screenDelta) {
    RectTransform* content = Content();
    if (!content) return;
    const Vec2 before = NormalizedPosition();
    Vec2 d{_horizontal ? screenDelta.x : 0, _vertical ? screenDelta.y : 0};
    // An axis whose content fits in the viewport does not move.
    RectTransform* view = Viewport();
    if (view) {
        const Vec2 room = content->ScreenRect().Size() - view->ScreenRect().Size();
        if (!(room.x > 0)) d.x = 0;
        if (!(room.y > 0)) d.y = 0;
    }
    content->MoveByScreenDelta(d);
    Clamp();
    Report(before);
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
    _dragging = true;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (_dragging) ScrollBy(e.delta);
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    _dragging = false;
}

} // namespace engine
