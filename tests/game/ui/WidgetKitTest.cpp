// The widget kit: timer texts, cost buttons, typing text, press feedback and
// the opening animation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AddressStore.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/text/Format.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/widget/SecondsLabel.hpp"
#include "game/ui/widget/TypingText.hpp"
#include "game/ui/widget/UIButton_LongTouch.hpp"
#include "game/ui/widget/UICommon_Button_Cost.hpp"
#include "game/ui/widget/UICommon_TweenAnim.hpp"
#include "game/ui/widget/UIText_Timer.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "support/StageWorld.hpp"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

// One row pairs a number of seconds with the exact text expected, spaces included: a day or more
// and an hour or more have their own forms, and below an hour the colon stands between spaces.
struct TimerCase {
    int64_t seconds;
    const char* text;
};

class TimerFormat : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerFormat, PicksTheFormatBySize) {
    EXPECT_EQ(UIText_Timer::FormatTime(GetParam().seconds), GetParam().text);
}

// The rows sit at the borders between the forms. 86400 + 3600 + 61 is 1 day, 1 hour, 1 minute and
// 1 second and reads "1d 01:01", so seconds are dropped once days show. 86399 is one second short
// of a day and still uses the hour form; 3599 is one short of an hour and uses minutes and
// seconds.
INSTANTIATE_TEST_SUITE_P(Timer, TimerFormat,
                         ::testing::Values(TimerCase{86400 + 3600 + 61, "1d 01:01"},
                                           TimerCase{3600 + 125, "1h 02:05"}, TimerCase{86399, "23h 59:59"},
                                           TimerCase{3599, "59 : 59"}, TimerCase{65, "01 : 05"},
                                           TimerCase{0, "00 : 00"}));

class WidgetKitTest : public ::testing::Test {
protected:
    engine::Object* Make(const char* name) { return w.world->CreateObject(name); }
    // An object tree from a template document of the test's own.
    engine::Object* Build(const std::string& name, const std::string& objectJson) {
        // The template has to be written under its name before the store is asked to load that
        // name, so these two lines can't change places.
        w.WriteTemplate(name, objectJson);
        return w.world->Instantiate(engine::AddressStore::Current().Load(name));
    }
    void Frames(int n) { w.Step(n); }

    testsupport::StageWorld w{{}, false};
};

TEST_F(WidgetKitTest, PushedTimeClampsAtZeroAndMakesTheTimerCustom) {
    engine::Object* o = Make("Timer");
    auto* label = o->AddComponent<engine::Text>();
    auto* timer = o->AddComponent<UIText_Timer>();
    timer->TickCustom(-5);
    EXPECT_EQ(label->GetText(), "00 : 00");
    EXPECT_EQ(timer->TimerType(), TIMER_TYPE::CUSTOM);
    // 299 s is 4 * 60 + 59, and the label changes within the call: no frame is stepped in between.
    timer->SetRequireTime(299);
    EXPECT_EQ(label->GetText(), "04 : 59");
}

// A countdown label shows exactly what formatting every frame would show,
// across the roundings at each half second, below zero and when something
// else wrote the label in between.
TEST_F(WidgetKitTest, SecondsLabelShowsWhatFormattingEachFrameWould) {
    auto* label = Make("Countdown")->AddComponent<engine::Text>();
    SecondsLabel countdown;
    std::vector<float> values;
    // About 840 values, one per frame of a countdown from 12 s to below -1.9 s. The same
    // SecondsLabel gets them in a row, so anything it keeps from the call before must not leak
    // into the text.
    for (float t = 12.0f; t > -2.0f; t -= 1.0f / 60)
        values.push_back(t);
    // Every edge is tried with its nearest float neighbour on both sides, 45 values in all,
    // because a rounding shortcut would go wrong by a single float step at a half second.
    for (float edge : {2.5f, 2.4995f, 2.4994f, 1.5f, 0.5f, 0.4999f, 0.0005f, 0.0f, -0.0f, -0.4994f, -0.4995f,
                       -0.5f, -1.5f, 1234.5f, 999999.5f})
        for (float v : {std::nextafter(edge, -1e9f), edge, std::nextafter(edge, 1e9f)})
            values.push_back(v);
    for (float v : values) {
        SCOPED_TRACE(v);
        countdown.Show(label, v);
        EXPECT_EQ(label->GetText(), engine::Format("{0:N0}s", v));
    }
    // 3.2 and 3.1 both round to "3s". With the label emptied in between, a countdown that compared
    // just the rounded number would skip the second write and leave the label blank.
    countdown.Show(label, 3.2f);
    label->SetText("");
    countdown.Show(label, 3.1f);
    EXPECT_EQ(label->GetText(), "3s");
    countdown.Show(nullptr, 1.0f); // no label: nothing to do
}

TEST_F(WidgetKitTest, CostButtonJudgesThePriceAgainstTheWallet) {
    engine::Object* o = Build("Cost", R"({ "name": "Cost", "components": [
        { "type": "Button" },
        { "type": "UICommon_Button_Cost", "_button": ".", "_txtAmount": "Amount", "_btnNotEnough": "NotEnough" } ],
      "children": [ { "name": "Amount", "components": [ { "type": "Text" } ] },
                    { "name": "NotEnough", "components": [ { "type": "Button" } ] } ] })");
    auto* cost = o->GetComponent<UICommon_Button_Cost>();
    auto* button = o->GetComponent<engine::Button>();
    auto* amount = o->FindChild("Amount")->GetComponent<engine::Text>();
    engine::Object* notEnoughObject = o->FindChild("NotEnough");

    cost->SetCost(100); // before Initialize: ignored
    EXPECT_EQ(amount->GetText(), "");

    // The wallet holds exactly 300, so the two prices below, 300 and 301, lie on either side of
    // the border.
    UserDataManager::Currency()->GetCurrency(CURRENCY_TYPE::MONEY)->SetAmount(300);
    cost->Initialize(CURRENCY_TYPE::MONEY);
    cost->SetCost(300); // exactly what the player has is affordable
    EXPECT_EQ(amount->GetText(), "300");
    EXPECT_TRUE(button->Interactable());
    EXPECT_FALSE(notEnoughObject->ActiveSelf());
    // One more than the wallet holds switches three things together: the button stops being
    // interactable, the amount changes colour and the NotEnough child becomes active.
    cost->SetCost(301);
    EXPECT_FALSE(button->Interactable());
    EXPECT_EQ(amount->GetColor(), engine::Color(1, 0.32f, 0.32f, 1));
    EXPECT_TRUE(notEnoughObject->ActiveSelf());
}

TEST_F(WidgetKitTest, TypingKeepsColourRunsAndATapSkipsThenConfirms) {
    engine::Object* o = Make("Typing");
    auto* label = o->AddComponent<engine::Text>();
    auto* typing = o->AddComponent<TypingText>();
    EXPECT_FLOAT_EQ(typing->Interval(), 0.01f); // English halves the default
    int finished = 0;
    // Every coloured character carries its own pair of colour tags, so "cd" in one colour becomes
    // two tagged runs, and a half typed text never ends inside an open tag.
    struct Case {
        const char* text;
        std::vector<std::string> shown; // step by step
    };
    // A step is one character, however many bytes it takes.
    const Case cases[] = {
        {"ab<color=#FF0000>cd</color>e",
         {"a", "ab", "ab<color=#FF0000>c</color>", "ab<color=#FF0000>c</color><color=#FF0000>d</color>",
          "ab<color=#FF0000>c</color><color=#FF0000>d</color>e"}},
        {"농<color=#00FF00>장é</color>🍅",
         {"농", "농<color=#00FF00>장</color>", "농<color=#00FF00>장</color><color=#00FF00>é</color>",
          "농<color=#00FF00>장</color><color=#00FF00>é</color>🍅"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        typing->StartTyping(
            c.text, [&] { ++finished; }, false);
        // The list starts with what the label holds right after StartTyping, before a frame has
        // run: the first character is already there.
        std::vector<std::string> shown{label->GetText()};
        // A frame lasts 1/60 s, longer than the 0.01 s interval, yet a frame adds one character at
        // most; otherwise steps would be missing from the list. Twelve frames leave room for the
        // longest case, five steps.
        for (int i = 0; i < 12 && !typing->IsFinish(); ++i) {
            Frames(1);
            if (shown.back() != label->GetText()) shown.push_back(label->GetText());
        }
        EXPECT_EQ(shown, c.shown);
    }

    // The doubled backslash puts a backslash and an n into the text, two characters, which the
    // label must show as one real line break.
    typing->StartTyping("hello\\n", nullptr, false);
    typing->OnClick(); // skip: the whole text at once, the line break in place
    EXPECT_EQ(label->GetText(), "hello\n");
    EXPECT_TRUE(typing->IsFinish());

    typing->StartTyping(
        "abc", [&] { ++finished; }, false);
    typing->OnClick();
    typing->OnClick(); // confirms
    // The count covers the whole test: the two cases above also passed this callback and typed to
    // their end, so reaching the end doesn't call it. The confirming tap does.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(typing->IsFinish());
}

TEST_F(WidgetKitTest, LongTouchRepeatsFasterWhileHeldAndFreezesItsList) {
    engine::Object* list = Make("List");
    auto* scroll = list->AddComponent<engine::ScrollView>();
    engine::Object* o = Make("Plus");
    // The button has to hang below the list, since pressing it disables the ScrollView of its
    // parent and releasing it enables that again.
    o->GetTransform().SetParent(&list->GetTransform());
    auto* button = o->AddComponent<engine::Button>();
    auto* hold = o->AddComponent<UIButton_LongTouch>();
    int clicks = 0;
    const engine::Connection heard = button->onClick.Connect([&] { ++clicks; });
    hold->OnPress({});
    EXPECT_FALSE(scroll->Enabled());
    Frames(8); // 0.133 s
    EXPECT_EQ(clicks, 0);
    Frames(2); // 0.167 s: first repeat
    EXPECT_EQ(clicks, 1);
    Frames(60); // past 0.6 s the interval shrinks
    EXPECT_LT(hold->Interval(), UIButton_LongTouch::FIRST_SPEED);
    // Taken while the button is still held, so the 30 frames that follow would add clicks if
    // disabling it did not stop the repeats.
    const int before = clicks;
    button->SetInteractable(false); // disabled while held: no more repeats
    Frames(30);
    EXPECT_EQ(clicks, before);
    hold->OnRelease({});
    EXPECT_TRUE(scroll->Enabled());
}

TEST_F(WidgetKitTest, MoveAnimationSlidesUpInRealTime) {
    engine::Object* o = Make("Panel");
    auto* rect = o->AddComponent<engine::RectTransform>();
    // The height of 300 sets the start of the slide: the panel begins its own height below its
    // place, at y -300.
    rect->SetSizeDelta({400, 300});
    auto* anim = o->AddComponent<UICommon_TweenAnim>();
    anim->AnimType = AnimType::Move;
    engine::Time::SetTimeScale(0); // the game's time scale does not slow it
    anim->DoAnim();
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -300);
    // 15 frames are 0.25 s of real time, by which the slide has arrived.
    Frames(15);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0);
    // The time scale is set through a static call and not on this test's world, so it is put back
    // for the tests that run afterwards.
    engine::Time::SetTimeScale(1);
}

} // namespace
} // namespace game
