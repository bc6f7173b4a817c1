#pragma once
// The world's UI service: the screen size, the world-to-screen projection
// that world-space canvases and followers use, the drawing list of every
// canvas, hit testing, and the routing of pointer input.
//
//   auto& ui = engine::UiSystem::Of(world);
//   ui.SetScreenSize({1080, 1920});
//   ui.PointerDown({540, 300});      // the input module (or a test) feeds the pointer
//   ui.PointerUp({540, 300});
//
// Screen points are pixels with the origin at the bottom-left corner, y up.
//
// Drawing order: canvases by sorting order (world-space ones under screen
// overlays; equal orders in hierarchy order), and within a canvas its
// objects depth first, later siblings on top. Hit testing walks the same list
// from the top and takes the first graphic that is a raycast target, contains
// the point (inside any masks above it) and is not under a canvas group that
// lets raycasts through. Inactive objects and disabled graphics or canvases
// are neither drawn nor hit.
//
// Headless tests click widgets by path, through the same hit testing:
//
//   EXPECT_TRUE(engine::ClickPath(world, "Canvas/Popup/BtnClose"));
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Canvas;
class Graphic;
class WorldFollower;

// A world position to a screen point, or nothing when it is not in view.
using WorldToScreenFn = std::function<std::optional<Vec2>(const Vec3& world)>;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Object* object = nullptr;
    const Canvas* canvas = nullptr; // the canvas whose sorting order it draws at
    Rect screenRect;
    float rotation = 0; // degrees about the screen normal
    Color color;        // Graphic::DrawColor()
    bool clipped = false;
    Rect clip; // when clipped: the visible part of the screen
    bool worldSpace = false;
};

class UiSystem : public WorldService {
public:
    explicit UiSystem(World& world);
    ServicePriority Priority() const override { return ServicePriority::Ui; }
    static UiSystem& Of(World& world) { return world.Service<UiSystem>(); }

    // Pointer travel (pixels) after a press from which a drag begins.
    static constexpr float kDragThreshold = 10.0f;

    Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 size) { _screenSize = size; }
    // Pixels at the bottom of the screen that something outside the UI covers
    // (a banner): screen-overlay canvases lay themselves out above them.
    float BottomInset() const { return _bottomInset; }
    void SetBottomInset(float pixels) { _bottomInset = pixels; }
    // The part of the screen the overlay canvases cover: the screen above the inset.
    Rect SafeArea() const;

    // The projection of world-space canvases and followers. With none set,
    // the main camera's (Camera::Main) for the screen size; with no camera
    // either, nothing in world space is on screen.
    void SetWorldToScreen(WorldToScreenFn fn) { _worldToScreen = std::move(fn); }
    bool HasWorldToScreen() const { return static_cast<bool>(_worldToScreen); }
    std::optional<Vec2> WorldToScreen(const Vec3& world) const;

    // Everything drawn, bottom first.
    std::vector<UiDrawItem> DrawList();
    // The topmost graphic the pointer would hit at the point, or nothing.
    Graphic* Raycast(Vec2 screen);
    bool IsPointerOverUi(Vec2 screen) { return Raycast(screen) != nullptr; }

    // Pointer input (one pointer). Each returns true when the event belongs
    // to the UI: the press hit a raycast target (a move or release then
    // belongs to it as well), so an input listener can consume it:
    //
    //   input.AddPointerListener([&ui](const PointerInput& e) {
    //       switch (e.action) {
    //       case PointerAction::Press: return ui.PointerDown(e.position);
    //       case PointerAction::Move: return ui.PointerMove(e.position);
    //       default: return ui.PointerUp(e.position);
    //       } }, 0);
    bool PointerDown(Vec2 screen);
    bool PointerMove(Vec2 screen);
    bool PointerUp(Vec2 screen);
    // Forgets a press without release or click (a dragging target ends its drag).
    void CancelPointer();
    bool IsPointerDown() const { return _down; }
    Object* PressedObject() const { return _pressObject.Get(); }

    // Called by the components themselves.
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    void RegisterFollower(WorldFollower* follower);
    void UnregisterFollower(WorldFollower* follower);
    // Places every active follower at its target's projection.
    void UpdateFollowers();

    void OnRender() override { UpdateFollowers(); }
    void OnSceneEntered(const std::string&) override { CancelPointer(); }

private:
    World& _world;
    Vec2 _screenSize{1080, 1920};
    float _bottomInset = 0;
    WorldToScreenFn _worldToScreen;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<WorldFollower>> _followers;

    bool _down = false;
    bool _overUi = false; // the press hit a raycast target
    bool _dragging = false;
    Vec2 _pressPosition{0};
    Vec2 _lastPosition{0};
    Ref<Object> _pressObject;
    Ref<Object> _clickObject;
    Ref<Object> _dragObject;
};

// The screen centre of the object at the path, when it is active.
std::optional<Vec2> ScreenCenterOf(World& world, std::string_view path);
// Presses and releases at the centre of the object at the path. True when the
// pointer reached it (the hit lies on it or below it); a widget that is
// covered, hidden or lets raycasts through gives false and gets no click.
bool ClickPath(World& world, std::string_view path);
// The press alone, and the release alone (at the centre of the path's object).
bool PressPath(World& world, std::string_view path);
bool ReleasePath(World& world, std::string_view path);

} // namespace engine
