/*
 * Turns the live canvases into one flat list of graphics in back-to-front order, and uses that
 * same list to decide what the pointer touches. A press raycasts once and remembers which objects
 * take the press, the click and the drag; later moves and the release go to those objects wherever
 * the pointer is. Handlers run through World::Guard on components re-checked just before each
 * call. The path functions at the end drive the same pointer calls from an object's path.
 */
#include "engine/ui/UiSystem.hpp"

#include <algorithm>

#include "engine/camera/Camera.hpp"
#include "engine/core/RefList.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/WorldFollower.hpp"

namespace engine {

namespace {

// Root index, then sibling indices down to the object: the hierarchy order.
std::vector<int> HierarchyKey(World& world, const Object* o) {
    // The third child of the second root gets {1, 2}. Compared element by element, a parent's key
    // is a prefix of its child's and so sorts before it.
    std::vector<int> key;
    for (; o; o = o->Parent()) {
        if (const Object* p = o->Parent()) {
            const auto& siblings = p->Children();
            key.push_back(
                static_cast<int>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
        } else {
            const auto& roots = world.Roots();
            key.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), o) - roots.begin()));
        }
    }
    std::reverse(key.begin(), key.end());
    return key;
}

bool IsInside(const UiDrawItem& item, Vec2 p) {
    const Rect& r = item.screenRect;
    // An empty or NaN-sized rectangle is never hit, whatever Contains would say about its edge.
    if (!(r.width > 0) || !(r.height > 0) || !r.Contains(p)) return false;
    return !item.clipped || item.clip.Contains(p);
}

// One sorting-root canvas with its sort keys, computed once per DrawList so that the comparisons
// need not walk the hierarchy.
struct Layer {
    Canvas* canvas;
    bool overlay;
    int order;
    std::vector<int> key;
};

// Walks one layer depth first and appends an item per active graphic. A parent comes before its
// children and earlier siblings before later ones, so a later item lies on top.
class Collector {
public:
    Collector(std::vector<UiDrawItem>& out, const Canvas& canvas) : _out(out), _canvas(canvas) {}

    // An inactive object or an invisible frame ends the walk for its whole subtree. isLayerRoot is
    // true just for the canvas that owns the layer; without it that canvas would be skipped as a
    // sorting root.
    void Visit(const Object& o, const UiFrame& frame, bool clipped, const Rect& clip, bool isLayerRoot) {
        if (!o.ActiveInHierarchy() || !frame.visible) return;
        if (const auto* c = o.GetComponent<Canvas>()) {
            if (!c->Enabled()) return;
            if (!isLayerRoot && c->IsSortingRoot()) return; // drawn as a layer of its own
        }
        for (const auto& comp : o.Components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            UiDrawItem item;
            item.graphic = g;
            item.object = const_cast<Object*>(&o);
            item.canvas = &_canvas;
            item.screenRect = frame.ScreenRect();
            item.rotation = frame.rotation;
            item.color = g->DrawColor();
            item.clipped = clipped;
            item.clip = clip;
            item.worldSpace = frame.worldSpace;
            _out.push_back(item);
        }
        bool childClipped = clipped;
        Rect childClip = clip;
        // A mask clips what is below it, not graphics on its own object, which were added above
        // with the incoming clip. Nested masks narrow the area to their overlap.
        if (const auto* m = o.GetComponent<RectMask>(); m && m->Enabled()) {
            childClip = clipped ? clip.Intersect(frame.ScreenRect()) : frame.ScreenRect();
            childClipped = true;
        }
        for (const Object* child : o.Children())
            Visit(*child, ChildFrame(frame, *child), childClipped, childClip, false);
    }

private:
    std::vector<UiDrawItem>& _out;
    const Canvas& _canvas;
};

template <class I> bool HasHandler(const Object* o) {
    for (const auto& c : o->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// Finds the nearest object, from the hit one upwards, with an active handler of the kind, so a hit
// on a child graphic reaches the widget around it.
template <class I> Object* FindHandlerObject(Object* from) {
    for (Object* o = from; o; o = o->Parent())
        if (HasHandler<I>(o)) return o;
    return nullptr;
}

// Calls `f` on each active handler of the object, re-checking each one before
// its call, since an earlier handler may have destroyed or switched off others.
template <class I, class F> void ForEachHandler(World& world, Object* o, const char* what, F&& f) {
    if (!o) return;
    // Collected before the first call, because a handler may change the component list being
    // walked here.
    std::vector<Ref<Component>> targets;
    for (const auto& c : o->Components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        world.Guard(c, what, [&] { f(*dynamic_cast<I*>(c)); });
    }
}

bool IsSelfOrBelow(const Object* o, const Object* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

} // namespace

UiSystem::UiSystem(World& world) : _world(world) {}

std::optional<Vec2> UiSystem::WorldToScreen(const Vec3& world) const {
    if (_worldToScreen) return _worldToScreen(world);
    if (const Camera* cam = Camera::Main(_world)) return cam->WorldToScreen(world, _screenSize);
    return std::nullopt;
}

Rect UiSystem::SafeArea() const {
    // Keeps the height from going negative: an inset of 1200 on a screen 1000 high gives an empty
    // area starting at 1000.
    const float inset = std::clamp(_bottomInset, 0.0f, _screenSize.y);
    return {0, inset, _screenSize.x, _screenSize.y - inset};
}

void UiSystem::RegisterCanvas(Canvas* canvas) {
    AddLive(_canvases, canvas);
}
void UiSystem::UnregisterCanvas(Canvas* canvas) {
    RemoveLive(_canvases, canvas);
}
void UiSystem::RegisterFollower(WorldFollower* follower) {
    AddLive(_followers, follower);
}
void UiSystem::UnregisterFollower(WorldFollower* follower) {
    RemoveLive(_followers, follower);
}

void UiSystem::UpdateFollowers() {
    std::erase_if(_followers, [](const Ref<WorldFollower>& r) { return !r; });
    // Iterates over a copy, so a Follow that registers or unregisters followers does not disturb
    // the loop.
    const auto followers = _followers;
    for (const auto& r : followers)
        if (WorldFollower* f = r.Get(); f && f->IsActiveAndEnabled()) f->Follow(*this);
}

std::vector<UiDrawItem> UiSystem::DrawList() {
    // Followers move first, so the frames computed below already hold this call's positions.
    UpdateFollowers();
    std::erase_if(_canvases, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Layer> layers;
    for (const auto& r : _canvases) {
        Canvas* c = r.Get();
        // A canvas that is not a sorting root gets no layer here; the walk of the layer around it
        // draws its graphics.
        if (!c || !c->IsActiveAndEnabled() || c->GetObject()->IsDestroyed() || !c->IsSortingRoot()) continue;
        layers.push_back({c, !c->IsWorldSpace(), c->SortingOrder(), HierarchyKey(_world, c->GetObject())});
    }
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        // World-space layers come before overlays whatever their order: a world canvas of order 10
        // is still drawn under an overlay of order 0. Equal orders fall back to the hierarchy.
        if (a.overlay != b.overlay) return !a.overlay;
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    std::vector<UiDrawItem> items;
    for (const Layer& layer : layers) {
        const Object& root = *layer.canvas->GetObject();
        // Masks above a nested canvas still clip it.
        bool clipped = false;
        Rect clip;
        for (const Object* up = root.Parent(); up; up = up->Parent())
            if (const auto* m = up->GetComponent<RectMask>(); m && m->Enabled()) {
                const Rect r = FrameOf(*up).ScreenRect();
                // The first mask found sets the clip, as there is nothing to intersect with yet;
                // further ones up the chain narrow it.
                clip = clipped ? clip.Intersect(r) : r;
                clipped = true;
            }
        Collector(items, *layer.canvas).Visit(root, FrameOf(root), clipped, clip, true);
    }
    return items;
}

// Searches from the last drawn item back, so the topmost match wins. Items that are no target, are
// clipped at this point or sit in a group that lets rays through do not stop the search. The draw
// list is rebuilt on each call, followers included.
Graphic* UiSystem::Raycast(Vec2 screen) {
    const auto items = DrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->RaycastTarget() || !IsInside(*it, screen)) continue;
        if (!CanvasGroup::GroupBlocksRaycasts(it->object)) continue;
        return it->graphic;
    }
    return nullptr;
}

bool UiSystem::PointerDown(Vec2 screen) {
    // A press while one is still held ends the old one first, so its handlers get their release.
    if (_down) CancelPointer();
    Graphic* hit = Raycast(screen);
    Object* hitObject = hit ? hit->GetObject() : nullptr;
    _down = true;
    _overUi = hit != nullptr;
    _dragging = false;
    _pressPosition = _lastPosition = screen;
    // The three receivers are looked up separately and can be different objects: on a Toggle
    // inside a ScrollView, the toggle gets the click and the scroll view the drag.
    Object* press = FindHandlerObject<IPointerPressHandler>(hitObject);
    _pressObject = press;
    _clickObject = FindHandlerObject<IPointerClickHandler>(hitObject);
    _dragObject = FindHandlerObject<IPointerDragHandler>(hitObject);
    PointerEvent e;
    e.position = e.pressPosition = screen;
    e.hitObject = hitObject;
    e.pressObject = press;
    ForEachHandler<IPointerPressHandler>(_world, press, "OnPress",
                                         [&](IPointerPressHandler& h) { h.OnPress(e); });
    return _overUi;
}

bool UiSystem::PointerMove(Vec2 screen) {
    // Without a press only the position is tracked; there is no hover event.
    if (!_down) {
        _lastPosition = screen;
        return false;
    }
    PointerEvent e;
    e.position = screen;
    e.pressPosition = _pressPosition;
    e.delta = screen - _lastPosition;
    e.pressObject = _pressObject.Get();
    _lastPosition = screen;
    Object* drag = _dragObject.Get();
    if (!drag) return _overUi;
    if (!_dragging) {
        // Measured from the press point, not from the last move, so many small moves add up to a
        // drag. Until then the press can still become a click.
        if (glm::length(screen - _pressPosition) < kDragThreshold) return _overUi;
        _dragging = true;
        e.dragging = true;
        ForEachHandler<IPointerDragHandler>(_world, drag, "OnBeginDrag",
                                            [&](IPointerDragHandler& h) { h.OnBeginDrag(e); });
    }
    e.dragging = true;
    // The move that starts a drag also delivers OnDrag, with the delta since the previous move
    // rather than since the press.
    ForEachHandler<IPointerDragHandler>(_world, drag, "OnDrag", [&](IPointerDragHandler& h) { h.OnDrag(e); });
    return _overUi;
}

bool UiSystem::PointerUp(Vec2 screen) {
    if (!_down) return false;
    // A release at a new position counts as a move first, so a jump past the threshold still drags
    // and ends as a drag, not a click.
    if (screen != _lastPosition) PointerMove(screen);
    const bool overUi = _overUi;
    Graphic* hit = Raycast(screen);
    PointerEvent e;
    e.position = screen;
    e.pressPosition = _pressPosition;
    e.hitObject = hit ? hit->GetObject() : nullptr;
    e.pressObject = _pressObject.Get();
    e.dragging = _dragging;
    const bool dragged = _dragging;
    Object* press = _pressObject.Get();
    Object* click = _clickObject.Get();
    Object* drag = _dragObject.Get();
    // The press is cleared before any handler runs, so a handler that starts a new press or
    // cancels does not meet the old state. The locals above carry what the calls below need.
    _down = false;
    _overUi = false;
    _dragging = false;
    _pressObject.Reset();
    _clickObject.Reset();
    _dragObject.Reset();
    ForEachHandler<IPointerReleaseHandler>(_world, press, "OnRelease",
                                           [&](IPointerReleaseHandler& h) { h.OnRelease(e); });
    if (dragged) {
        ForEachHandler<IPointerDragHandler>(_world, drag, "OnEndDrag",
                                            [&](IPointerDragHandler& h) { h.OnEndDrag(e); });
        // A drag uses up the press: no click follows, even if the pointer ends on the same widget.
        return overUi;
    }
    // The click counts when the release resolves to the same click handler as the press; pressing
    // one child of a button and releasing over another still clicks it.
    if (click && FindHandlerObject<IPointerClickHandler>(e.hitObject) == click)
        ForEachHandler<IPointerClickHandler>(_world, click, "OnPointerClick",
                                             [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    return overUi;
}

// Ends a press without a click. OnRelease and, during a drag, OnEndDrag are still sent, so widgets
// can leave their pressed or dragging state.
void UiSystem::CancelPointer() {
    if (!_down) return;
    PointerEvent e;
    e.position = _lastPosition;
    e.pressPosition = _pressPosition;
    e.pressObject = _pressObject.Get();
    Object* press = _pressObject.Get();
    // Null when no drag had begun, which makes the OnEndDrag pass below do nothing.
    Object* drag = _dragging ? _dragObject.Get() : nullptr;
    _down = false;
    _overUi = false;
    _dragging = false;
    _pressObject.Reset();
    _clickObject.Reset();
    _dragObject.Reset();
    ForEachHandler<IPointerReleaseHandler>(_world, press, "OnRelease",
                                           [&](IPointerReleaseHandler& h) { h.OnRelease(e); });
    ForEachHandler<IPointerDragHandler>(_world, drag, "OnEndDrag",
                                        [&](IPointerDragHandler& h) { h.OnEndDrag(e); });
}

std::optional<Vec2> ScreenCenterOf(World& world, std::string_view path) {
    Object* o = world.FindObject(path);
    if (!o || !o->ActiveInHierarchy()) return std::nullopt;
    const UiFrame f = FrameOf(*o);
    if (!f.visible) return std::nullopt;
    return f.ScreenRect().Center();
}

namespace {
bool Reaches(World& world, std::string_view path, Vec2& at) {
    const auto center = ScreenCenterOf(world, path);
    if (!center) return false;
    // Written before the raycast, so the caller has the point even when something else covers the
    // widget.
    at = *center;
    Graphic* hit = UiSystem::Of(world).Raycast(at);
    // A hit on a descendant counts as well, since the graphic may sit on a child of the named
    // object.
    return hit && IsSelfOrBelow(hit->GetObject(), world.FindObject(path));
}
} // namespace

namespace {
// Presses and/or releases the pointer at the widget's centre; false when the
// widget is not shown or something else lies on top of it.
bool PointerAtPath(World& world, std::string_view path, bool down, bool up) {
    Vec2 at{0};
    if (!ScreenCenterOf(world, path)) return false;
    const bool reached = Reaches(world, path, at);
    auto& ui = UiSystem::Of(world);
    // The events are sent even if the widget is covered; whatever lies on top then receives them,
    // as with a real pointer, and only the result tells the caller.
    if (down) ui.PointerDown(at);
    if (up) ui.PointerUp(at);
    return reached;
}
} // namespace

bool ClickPath(World& world, std::string_view path) {
    // Press and release share one point, so the release triggers no move and cannot turn into a
    // drag.
    return PointerAtPath(world, path, true, true);
}
bool PressPath(World& world, std::string_view path) {
    return PointerAtPath(world, path, true, false);
}
bool ReleasePath(World& world, std::string_view path) {
    return PointerAtPath(world, path, false, true);
}

} // namespace engine
