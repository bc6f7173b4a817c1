#pragma once
// The rectangle of a UI object, beside its Transform. Its place follows from
// the parent's rectangle:
//
//   anchor box = parent rect's min + anchorMin..anchorMax of the parent's size
//   size       = anchor box size + sizeDelta
//   pivot      = anchor box at `pivot` + anchoredPosition (+ the Transform's local x, y)
//
// so anchors 0..1 with sizeDelta 0 stretch over the parent, and equal anchors
// give a fixed size (sizeDelta) at a point of the parent. Every setting has a
// plain default: anchors and pivot at the centre (0.5, 0.5), position and
// sizeDelta 0, so a document that gives only anchors gets exactly their box. The Transform's local scale
// scales the rectangle and its children about the pivot (press feedback and
// pop tweens use it). Sizes and positions are in canvas units; ScreenRect()
// gives screen pixels (origin bottom-left, y up).
//
// An object under a canvas without a RectTransform stretches over its parent.
// In a world-space canvas, an object's Transform position (projected to the
// screen) moves it as well, so world widgets can be placed by world position.
//
// With fitInParent, an element larger than its parent less fitMargins (left,
// bottom, right, top, in the parent's units) is drawn scaled down to fit,
// and moved inside those margins when it would cross them: a tall popup
// panel on a short screen keeps its title, its close button and its bottom
// row in view. Its own sizes stay as laid out.
//
// "over" names the siblings an element is laid over on purpose (a badge on
// an icon's corner); siblings otherwise keep apart, and the layout test holds
// them to it. An element that covers its whole parent (a background, a
// bar's label) lies over all of its siblings.
//
//   { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
//     "anchoredPosition": [0, 40], "sizeDelta": [300, 120] }
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Registry.hpp"
#include "engine/math/Math.hpp"

namespace engine {

// Where an element lies on screen: screen point = origin + local point * scale.
struct UiFrame {
    Vec2 origin{0};          // screen position of the pivot
    Vec2 scale{1};           // screen pixels per unit of the element
    Rect rect;               // the element's rectangle in its own units, relative to the pivot
    bool visible = true;     // false when a world-space element has no screen projection
    bool worldSpace = false; // drawn by a world-space canvas
    float rotation = 0;      // degrees about the screen normal, summed down the tree (drawing only)

    Vec2 ToScreen(Vec2 local) const { return origin + local * scale; }
    Vec2 ToLocal(Vec2 screen) const;
    Rect ScreenRect() const;
};

class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(Vec2 v) { _pivot = v; }
    void SetAnchoredPosition(Vec2 v) { _anchoredPosition = v; }
    void SetSizeDelta(Vec2 v) { _sizeDelta = v; }
    bool FitInParent() const { return _fitInParent; }
    void SetFitInParent(bool fit, Vec4 margins = Vec4{0}) {
        _fitInParent = fit;
        _fitMargins = margins;
    }
    Vec4 FitMargins() const { return _fitMargins; }
    const std::vector<std::string>& Over() const { return _over; }
    // Anchors 0..1, no offsets: covers the parent.
    void Stretch();
    // Sets sizeDelta so that the rectangle's size along x (axis 0) or y (1) is `size`.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in its own units, relative to the pivot.
    Rect LocalRect() const { return Frame().rect; }
    Vec2 RectSize() const { return Frame().rect.Size(); }
    UiFrame Frame() const;
    Rect ScreenRect() const { return Frame().ScreenRect(); }
    Vec2 ScreenCenter() const { return ScreenRect().Center(); }
    // Moves the element (through anchoredPosition) so that its pivot lies at
    // the screen point.
    void SetScreenPosition(Vec2 screen);
    // Moves the element by a distance in screen pixels.
    void MoveByScreenDelta(Vec2 delta);

    template <class F> static void Describe(F& f) {
        f.Field("anchorMin", &RectTransform::_anchorMin)
            .Field("anchorMax", &RectTransform::_anchorMax)
            .Field("pivot", &RectTransform::_pivot)
            .Field("anchoredPosition", &RectTransform::_anchoredPosition)
            .Field("sizeDelta", &RectTransform::_sizeDelta)
            .Field("fitInParent", &RectTransform::_fitInParent)
            .Field("fitMargins", &RectTransform::_fitMargins)
            .Field("over", &RectTransform::_over);
    }

private:
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0, 0};
    Vec2 _sizeDelta{0, 0};
    bool _fitInParent = false;
    Vec4 _fitMargins{0};
    std::vector<std::string> _over;
};

// The frame of any object: a root canvas covers the screen (or sits at its
// projected world position), a child follows its RectTransform (or stretches
// when it has none). An object under no canvas is laid out against the
// screen at scale 1.
UiFrame FrameOf(const Object& o);
// The frame of a child, given its parent's frame.
UiFrame ChildFrame(const UiFrame& parent, const Object& child);

} // namespace engine
