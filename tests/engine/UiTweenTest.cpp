// Widget tween shortcuts: end values, real time, stopping by object, and a
// destroyed widget.
#include <gtest/gtest.h>

#include "UiTestKit.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiTweens.hpp"

using namespace engine;
using namespace uitest;

namespace {
// Runs the world in fixed steps of 1/60 s. Adding 0.5 before the cast rounds to the nearest step,
// so a product just under a whole number loses no step: 0.1 s gives 6 steps.
void Advance(World& w, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
        w.Step(1.0f / 60);
}
} // namespace

TEST(UiTweenTest, ShortcutsEndExactlyOnTheirValues) {
    World w;
    w.MakeCurrent();
    Object* canvas = MakeCanvas(w, "Canvas");
    Object* panel = MakeImage(w, "Panel", canvas);
    auto* rt = panel->GetComponent<RectTransform>();
    auto* img = panel->GetComponent<Image>();
    auto* group = canvas->AddComponent<CanvasGroup>();
    auto* label = MakeRect(w, "Label", canvas)->AddComponent<Text>();
    auto* slider = w.CreateObject("Bar")->AddComponent<Slider>();
    // Set before the tween starts, so that its target of 7.6 fits the range.
    slider->SetMaxValue(10);
    std::vector<float> heard;
    const Connection heardValues = slider->onValueChanged.Connect([&](float v) { heard.push_back(v); });
    int completed = 0;

    rt->SetAnchoredPosition({0, -300});
    UiTweens::AnchorPosY(*rt, 0, 0.2f)->SetEase(Ease::OutQuint).OnComplete([&] { ++completed; });
    UiTweens::SizeDelta(*rt, {50, 60}, 0.2f);
    UiTweens::Fade(*img, 0.25f, 0.3f);
    UiTweens::ColorTo(*label, Color(1, 0, 0, 1), 0.3f);
    UiTweens::Fade(*group, 0, 0.4f);
    img->SetFillAmount(0);
    UiTweens::FillAmount(*img, 0.75f, 0.4f);
    // The last argument asks for whole numbers, so the tween ends on 8 rather than 7.6 and
    // listeners hear only whole values on the way.
    UiTweens::Value(*slider, 7.6f, 0.5f, true);
    Advance(w, 0.1f);
    // Halfway through its 0.2 s the position must lie strictly between the ends, which rules out a
    // tween that jumps.
    EXPECT_GT(rt->AnchoredPosition().y, -300);
    EXPECT_LT(rt->AnchoredPosition().y, 0);
    // Brings the total to 0.6 s, past the longest tween of 0.5 s.
    Advance(w, 0.5f);
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(rt->SizeDelta(), Vec2(50, 60));
    EXPECT_FLOAT_EQ(img->Alpha(), 0.25f);
    EXPECT_EQ(label->GetColor(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FLOAT_EQ(img->FillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(slider->Value(), 8);
    for (float v : heard)
        EXPECT_EQ(v, std::round(v)); // snapped steps only
    EXPECT_EQ(completed, 1);
}

TEST(UiTweenTest, RealTimeRunsWhenTheGameIsStoppedAndKillingStopsAtOnce) {
    World w;
    w.MakeCurrent();
    Object* canvas = MakeCanvas(w, "Canvas");
    Object* panel = MakeImage(w, "Panel", canvas);
    auto* rt = panel->GetComponent<RectTransform>();
    w.GetTime().timeScale = 0;
    // Real time ignores timeScale, so this tween finishes while the fade below does not move at
    // all.
    UiTweens::AnchorPosX(*rt, 100, 0.2f)->SetRealTime();
    UiTweens::Fade(*panel->GetComponent<Image>(), 0, 1); // game time: stands still
    Advance(w, 0.3f);
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(panel->GetComponent<Image>()->Alpha(), 1);

    w.GetTime().timeScale = 1;
    UiTweens::AnchorPos(*rt, {300, 300}, 1);
    Advance(w, 0.2f);
    const Vec2 there = rt->AnchoredPosition();
    // Two tweens are still running on the panel: the new AnchorPos and the fade, which has used
    // 0.2 of its 1 s. The finished real-time one is not counted. Killing by object reaches tweens
    // of different components.
    EXPECT_EQ(w.Service<TweenManager>().Kill(panel), 2);
    Advance(w, 0.2f);
    EXPECT_EQ(rt->AnchoredPosition(), there);

    // A widget destroyed mid-tween: its tween dies without a word.
    Log::ClearCaptured();
    UiTweens::AnchorPos(*rt, {0, 0}, 1);
    w.Destroy(panel);
    // Shorter than the tween's 1 s, so steps run while it would still have been active.
    Advance(w, 0.5f);
    EXPECT_FALSE(Log::Contains("", LogLevel::Warning));
}
