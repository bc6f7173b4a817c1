#pragma once
// The root of a UI tree. Everything below a canvas object is drawn by it, in
// hierarchy order (later siblings on top). Canvases draw in their sorting
// order, lowest first; world-space canvases draw under screen-overlay ones.
// A canvas below another canvas draws as part of it unless it overrides the
// sorting, in which case its own sorting order places it among the roots.
//
// A screen-overlay canvas covers the screen. With ScaleWithScreenSize its
// units are those of the reference resolution (1080 x 1920 portrait by
// default): the scale factor is screen / reference, by width, by height or a
// blend of the two (MatchWidthOrHeight 0 = width, 1 = height). A portrait
// reference on a landscape screen blends by LandscapeMatchWidthOrHeight
// instead (0.75 by default): a layout made for a tall screen keeps most of
// its height (three quarters on a 16:9 screen), so panels hung from the top
// stay clear of the middle of the screen, while texts stay readable (a
// 1280 x 720 window draws the 1080 x 1920 layout at half size).
//
// A world-space canvas sits at its object's world position, projected to the
// screen by UiSystem's world-to-screen function; its size comes from its
// RectTransform and ScaleFactor gives screen pixels per canvas unit. With
// scaleWithScreen that factor holds on a screen of its reference resolution
// and grows or shrinks with the screen as an overlay's does, so a board keeps
// its size beside the HUD on a larger screen:
//
//   { "type": "Canvas", "renderMode": "WorldSpace", "scaleWithScreen": true, "referenceResolution": [540,
//   960] }
//
//   { "type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 10 }
#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"
#include "engine/math/Math.hpp"
#include "engine/text/EnumNames.hpp"

namespace engine {

enum class RenderMode : int { ScreenSpaceOverlay = 0, WorldSpace = 1 };
ENGINE_ENUM_NAMES(RenderMode, ScreenSpaceOverlay, WorldSpace)

enum class CanvasScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
ENGINE_ENUM_NAMES(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)

class Canvas : public Component {
public:
    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Only for a canvas below another canvas: draw at its own sorting order.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 r) { _referenceResolution = r; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = m; }
    float LandscapeMatchWidthOrHeight() const { return _landscapeMatchWidthOrHeight; }
    void SetLandscapeMatchWidthOrHeight(float m) { _landscapeMatchWidthOrHeight = m; }
    // ConstantPixelSize and world space: screen pixels per canvas unit.
    void SetScaleFactor(float f) { _scaleFactor = f; }
    // World space only: the scale factor also follows the screen's size.
    void SetScaleWithScreen(bool value) { _scaleWithScreen = value; }

    // No enabled canvas above it.
    bool IsRootCanvas() const;
    // The canvas at the top of this one's canvas chain (itself when root).
    const Canvas* RootCanvas() const;
    // Draws at its own sorting order: a root canvas, or one that overrides sorting.
    bool IsSortingRoot() const { return IsRootCanvas() || _overrideSorting; }
    // Screen pixels per canvas unit, from the root canvas's settings.
    float ScaleFactor() const;
    bool IsWorldSpace() const { return RootCanvas()->_renderMode == RenderMode::WorldSpace; }

    void OnActivate() override;
    void OnDeactivate() override;

    template <class F> static void Describe(F& f) {
        f.Field("renderMode", &Canvas::_renderMode)
            .Field("sortingOrder", &Canvas::_sortingOrder)
            .Field("overrideSorting", &Canvas::_overrideSorting)
            .Field("scaleMode", &Canvas::_scaleMode)
            .Field("referenceResolution", &Canvas::_referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
            .Field("landscapeMatchWidthOrHeight", &Canvas::_landscapeMatchWidthOrHeight)
            .Field("scaleFactor", &Canvas::_scaleFactor)
            .Field("scaleWithScreen", &Canvas::_scaleWithScreen);
    }

private:
    // Screen pixels per reference unit for the current screen size.
    float ReferenceScale() const;

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 _referenceResolution{1080, 1920};
    float _matchWidthOrHeight = 0;
    float _landscapeMatchWidthOrHeight = 0.75f;
    float _scaleFactor = 1;
    bool _scaleWithScreen = false;
};

// The enabled canvas on the object itself or nearest above it, or nothing.
Canvas* FindCanvas(const Object* o);

} // namespace engine
