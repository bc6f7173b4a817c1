#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging the
// pointer (or from code), vertically, horizontally or both, and kept inside
// the viewport's range (no overshoot, no inertia). Normalised positions run
// 0..1 per axis: x 0 = content's left edge at the viewport's left, y 0 =
// content's bottom at the viewport's bottom (1 = its top at the top).
// onValueChanged reports the normalised position after every move. A
// disabled scroll view does not scroll by drag.
//
//   { "type": "ScrollView", "content": "Popup/List/Viewport/Content", "viewport": "Popup/List/Viewport",
//     "vertical": true, "horizontal": false }
#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class ScrollView : public Component, public IPointerDragHandler {
public:
    Signal<Vec2> onValueChanged;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* rt) { _content = rt; }
    // The viewport setting, else the scroll view's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* rt) { _viewport = rt; }
    bool Horizontal() const { return _horizontal; }
    bool Vertical() const { return _vertical; }
    void SetHorizontal(bool v) { _horizontal = v; }
    void SetVertical(bool v) { _vertical = v; }
    bool IsDragging() const { return _dragging; }

    Vec2 NormalizedPosition() const { return {NormalizedAlong(0), NormalizedAlong(1)}; }
    void SetNormalizedPosition(Vec2 n);
    float HorizontalNormalizedPosition() const { return NormalizedAlong(0); }
    float VerticalNormalizedPosition() const { return NormalizedAlong(1); }
    void SetHorizontalNormalizedPosition(float n);
    void SetVerticalNormalizedPosition(float n);
    // Moves the content by a screen distance along the scrolling axes, kept in range.
    void ScrollBy(Vec2 screenDelta);

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnDeactivate() override { _dragging = false; }

    template <class F> static void Describe(F& f) {
        f.Field("content", &ScrollView::_content)
            .Field("viewport", &ScrollView::_viewport)
            .Field("horizontal", &ScrollView::_horizontal)
            .Field("vertical", &ScrollView::_vertical);
    }

private:
    float NormalizedAlong(int axis) const;
    // Moves the content so that it lies at `n` along the axis; no report.
    void PlaceAlong(int axis, float n);
    void Clamp();
    void Report(Vec2 before);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    bool _dragging = false;
};

} // namespace engine
