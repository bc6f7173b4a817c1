// Slider ranges, image fill, text markup and widgets read from documents.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestKit.hpp"
#include "engine/core/Document.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "support/TempDir.hpp"

using namespace engine;
using namespace uitest;

TEST(UiSliderTest, ValueStaysInRangeAndRoundsToWholeNumbers) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float want;
    };
    // The last three rows are the awkward ones: a range of zero width accepts only its single
    // value, so 7 in 5..5 becomes 5, and NaN falls back to the minimum instead of being stored.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f},
        {0, 1, false, 2, 1},
        {0, 1, false, -1, 0},
        {0, 10, true, 3.4f, 3},
        {0, 10, true, 3.6f, 4},
        {0, 10, true, 11, 10},
        {5, 5, false, 7, 5},
        {0, 0, false, 0.5f, 0},
        {0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        World w;
        auto* s = w.CreateObject("S")->AddComponent<Slider>();
        s->SetWholeNumbers(c.whole);
        s->SetMaxValue(c.max);
        s->SetMinValue(c.min);
        // Comes after the range and the rounding flag, as the value is fitted to them when it is
        // set: 3.6 becomes 4 and 11 becomes 10 in 0..10.
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->Value(), c.want) << c.min << ".." << c.max << " set " << c.set;
        // A zero-width range must not end in 0 / 0. NaN fails both comparisons, so these two
        // checks catch that as well.
        EXPECT_GE(s->NormalizedValue(), 0);
        EXPECT_LE(s->NormalizedValue(), 1);
    }
}

TEST(UiSliderTest, RangeChangesClampAndNotifyAndTheFillFollows) {
    World w;
    Object* canvas = MakeCanvas(w, "Canvas");
    // Sits in the bottom left corner and is 400 wide, so fill widths can be read off as value /
    // max * 400.
    Object* bar = MakeRect(w, "Bar", canvas, {{0, 0}, {0, 0}, {0, 0}, {400, 40}, {0, 0}});
    Object* fill = MakeRect(w, "Fill", bar, {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    auto* s = bar->AddComponent<Slider>();
    s->SetFillRect(fill->GetComponent<RectTransform>());
    std::vector<float> seen;
    const Connection heard = s->onValueChanged.Connect([&](float v) { seen.push_back(v); });

    // Widening the range leaves the value as it was, so nothing is reported and the list of seen
    // values starts with 8.
    s->SetMaxValue(10);
    s->SetValue(8);
    // 8 of 10 fills 0.8 * 400 = 320 pixels from the left.
    ExpectRect(fill->GetComponent<RectTransform>()->ScreenRect(), {0, 0, 320, 40});
    s->SetMaxValue(4); // the value no longer fits: clamped and reported
    EXPECT_FLOAT_EQ(s->Value(), 4);
    ExpectRect(fill->GetComponent<RectTransform>()->ScreenRect(), {0, 0, 400, 40});
    s->SetValue(4);              // unchanged: no report
    s->SetValueWithoutNotify(1); // changed quietly
    // 8 came from SetValue and 4 from the shrunken range; neither the repeated 4 nor the quiet 1
    // may appear.
    EXPECT_EQ(seen, (std::vector<float>{8, 4}));
    s->SetDirection(SliderDirection::RightToLeft);
    // The value is 1 of 4, a quarter or 100 pixels, now measured from the right edge: 300..400.
    ExpectRect(fill->GetComponent<RectTransform>()->ScreenRect(), {300, 0, 100, 40});
}

TEST(UiImageTest, FillAmountIsClamped) {
    World w;
    auto* img = w.CreateObject("I")->AddComponent<Image>();
    // The first pair spells out its type so that the braced ones after it can be deduced. NaN
    // needs its own row because it compares false with both limits, so a plain clamp would let it
    // through.
    for (auto [set, want] : {std::pair{0.4f, 0.4f}, {-1.f, 0.f}, {3.f, 1.f}, {std::nanf(""), 0.f}}) {
        img->SetFillAmount(set);
        EXPECT_FLOAT_EQ(img->FillAmount(), want);
    }
}

TEST(UiTextTest, MarkupIsKeptInTheTextAndStrippedForReading) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // Only complete, well-formed tags are removed. A tag with an unknown name, a bad colour or no
    // closing bracket stays in the text letter by letter, as do ordinary comparison signs.
    const Case cases[] = {
        {"ab<color=#FF0000>cd</color>e", "abcde"},
        {"<color=red>x</color> and <b>y</b> <i>z</i> <size=40>w</size>", "x and y z w"},
        {"<color=#FF000080>half</color>", "half"},
        {"a < b and c > d", "a < b and c > d"},
        {"<colour=red>x", "<colour=red>x"},       // not a tag we know
        {"<color=#GG0000>x", "<color=#GG0000>x"}, // not a colour
        {"ends with <color=#00FF00>", "ends with "},
        {"unclosed <color=#00FF00", "unclosed <color=#00FF00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripMarkup(c.text), c.plain) << c.text;

    World w;
    auto* t = w.CreateObject("T")->AddComponent<Text>();
    // The base colour, used by the runs that no colour tag covers.
    t->SetColor(Color::White());
    t->SetText("ab<color=#FF0000>cd</color>e");
    EXPECT_EQ(t->GetText(), "ab<color=#FF0000>cd</color>e");
    EXPECT_EQ(t->PlainText(), "abcde");
    const auto runs = t->Runs();
    // Stops the test before the indexing below if the text was split differently.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (TextRun{"ab", Color::White()}));
    // Six hex digits give no alpha, so the colour is opaque: FF0000 becomes (1, 0, 0, 1).
    EXPECT_EQ(runs[1], (TextRun{"cd", Color(1, 0, 0, 1)}));
    // The closing tag returns to the component's colour.
    EXPECT_EQ(runs[2], (TextRun{"e", Color::White()}));
    // With markup switched off the tags count as ordinary characters, so the plain text equals the
    // raw text.
    t->SetRichText(false);
    EXPECT_EQ(t->PlainText(), "ab<color=#FF0000>cd</color>e");
}

TEST(UiDocumentTest, WidgetsReadFromAScene) {
    // Declared before the world that reads from it, so the directory is removed only after that
    // world is gone.
    testsupport::TempDir dir;
    dir.Write("atlases/Icons.json",
              R"({ "atlas": "Icons", "sprites": [ { "name": "icon_truck", "shape": "Circle" } ] })");
    // The slider's value 12 and the fill amount 2 lie outside their ranges, to show that loading
    // clamps like the setters do. Sprites are named both ways, with the atlas and without, and
    // fillRect is a path from the scene's root to an object that is itself still being loaded.
    dir.Write("scenes/Hud.json", R"({ "scene": "Hud", "objects": [
        { "name": "Canvas", "components": [ { "type": "RectTransform" },
            { "type": "Canvas", "sortingOrder": 5, "referenceResolution": [1080, 1920] },
            { "type": "CanvasGroup", "alpha": 0.5 } ],
          "children": [
            { "name": "Bar", "components": [
                { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 60] },
                { "type": "Slider", "maxValue": 10, "value": 12, "wholeNumbers": true, "fillRect": "Canvas/Bar/Fill" } ],
              "children": [ { "name": "Fill", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] },
                { "type": "Image", "sprite": "Icons/icon_truck", "color": "#00FF00", "imageType": "Filled",
                  "fillMethod": "Horizontal", "fillAmount": 2 } ] } ] },
            { "name": "Label", "components": [ { "type": "RectTransform" },
                { "type": "Text", "text": "<color=#FF0000>9</color> left", "fontSize": 48, "alignment": "UpperLeft" } ] },
            { "name": "Sky", "components": [ { "type": "RectTransform" },
                { "type": "RawImage", "texture": "clouds", "uvRect": [0, 0, 2, 1], "raycastTarget": false } ] },
            { "name": "Ok", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "icon_truck" },
                { "type": "Button", "transition": "Scale", "pressedScale": 0.9 } ] } ] } ] })");
    World w(DataAt(dir));
    ASSERT_TRUE(w.LoadScene("Hud"));
    // The widgets are looked up only after a step, because that is when the scene's objects are
    // built.
    w.Step(1.0f / 60);
    auto* slider = w.FindObject("Canvas/Bar")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 10); // clamped when created
    ASSERT_NE(slider->FillRect(), nullptr);
    // The bar hangs from the top edge: 1920 - 60 = 1860, over the full width of 1080. At value 10
    // of 10 the fill covers all of it.
    ExpectRect(slider->FillRect()->ScreenRect(), {0, 1860, 1080, 60});
    auto* fill = w.FindObject("Canvas/Bar/Fill")->GetComponent<Image>();
    ASSERT_TRUE(fill->GetSprite());
    EXPECT_EQ(fill->GetSprite()->shape, SpriteShape::Circle);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1);
    EXPECT_EQ(fill->GetFillMethod(), FillMethod::Horizontal);
    // The image's own alpha is 1 and the canvas group's is 0.5, so the drawn alpha is 1 * 0.5.
    EXPECT_EQ(fill->DrawColor(), Color(0, 1, 0, 0.5f)); // the group's alpha applies
    EXPECT_EQ(w.FindObject("Canvas/Label")->GetComponent<Text>()->PlainText(), "9 left");
    EXPECT_EQ(w.FindObject("Canvas/Sky")->GetComponent<RawImage>()->UvRect(), Rect(0, 0, 2, 1));
    auto* ok = w.FindObject("Canvas/Ok")->GetComponent<Button>();
    EXPECT_EQ(ok->Transition(), ButtonTransition::Scale);
    EXPECT_EQ(w.FindObject("Canvas")->GetComponent<Canvas>()->SortingOrder(), 5);
}

TEST(UiDocumentTest, BadWidgetSettingsNameTheField) {
    struct Case {
        const char* component;
        const char* expect;
    };
    const Case cases[] = {
        {R"({ "type": "Image", "sprite": "Icons/nope" })",
         "field 'sprite': atlas 'Icons' has no sprite 'nope'"},
        {R"({ "type": "Image", "sprite": "nope" })", "field 'sprite': no atlas has a sprite 'nope'"},
        {R"({ "type": "Image", "sprite": "Missing/x" })", "atlas 'Missing' not found"},
        {R"({ "type": "Image", "fillMethod": "Spiral" })", "field 'fillMethod': 'Spiral' is not a member"},
        {R"({ "type": "RawImage", "uvRect": [0, 0, 1] })", "field 'uvRect'"},
        {R"({ "type": "Canvas", "renderMode": "Camera" })", "field 'renderMode'"},
    };
    testsupport::TempDir dir;
    // The atlas gives no name of its own here, yet the expected messages call it 'Icons', after
    // its file.
    dir.Write("atlases/Icons.json", R"({ "sprites": [ { "name": "icon_truck" } ] })");
    for (const auto& c : cases) {
        // Each case overwrites the same scene file, and a new world then reads it. The component
        // goes in as raw JSON, so it must be a complete object.
        dir.Write("scenes/Bad.json", std::string(R"({ "objects": [ { "name": "W", "components": [ )") +
                                         c.component + " ] } ] }");
        World w(DataAt(dir));
        // Stands outside the try block: the error is expected from the step that builds the
        // objects, not from this call.
        w.LoadScene("Bad");
        try {
            w.Step(1.0f / 60);
            // Reached only when the step returned normally, so a setting accepted in silence fails
            // the test.
            ADD_FAILURE() << "no error for " << c.component;
        } catch (const DocumentError& e) {
            const std::string what = e.what();
            // Looks for a fragment, so the rest of the message may change without breaking the
            // test.
            EXPECT_NE(what.find(c.expect), std::string::npos) << what;
            // The message must also lead to the place, giving both the file and the object.
            EXPECT_NE(what.find("Bad.json: object 'W'"), std::string::npos) << what;
        }
    }
}
