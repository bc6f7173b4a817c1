/*
 * Builds the objects that UI tests work on, adding components in code and handing back the raw
 * Object pointer, which the World that created it keeps track of. Images build on plain
 * rectangles, and both take their layout from one Place value.
 */
#pragma once
// Small builders for UI tests: canvases and rectangles made in code.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/TempDir.hpp"

namespace uitest {

using namespace engine;

// World options reading data from a test directory.
inline WorldOptions DataAt(const testsupport::TempDir& dir) {
    WorldOptions o;
    o.dataDir = dir.Str();
    return o;
}

// For a canvas inside another, the order has no effect until SetOverrideSorting(true) is called on
// it.
inline Object* MakeCanvas(World& w, const char* name, int order = 0, Object* parent = nullptr) {
    Object* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>()->SetSortingOrder(order);
    return o;
}

// Size is added to the span between the anchors: equal anchors give exactly that size, while
// anchors 0 to 1 with size 0 fill the parent.
struct Place {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
};

inline Object* MakeRect(World& w, const char* name, Object* parent, const Place& p = {}) {
    Object* o = w.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(p.anchorMin, p.anchorMax);
    rt->SetAnchoredPosition(p.position);
    rt->SetSizeDelta(p.size);
    rt->SetPivot(p.pivot);
    return o;
}

// A rectangle with an image (a raycast target).
inline Object* MakeImage(World& w, const char* name, Object* parent, const Place& p = {}) {
    Object* o = MakeRect(w, name, parent, p);
    o->AddComponent<Image>();
    return o;
}

// Compares within 0.001 to allow for float rounding.
inline void ExpectRect(const Rect& got, const Rect& want, const std::string& what = {}) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

} // namespace uitest
