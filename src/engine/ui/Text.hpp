#pragma once
// A text label. The text keeps its markup as written ("ab<color=#FF0000>cd</color>");
// PlainText() gives it without the tags, and MarkupRuns() splits it into
// runs of one colour and style for drawing. Known tags: <color=#RRGGBB>,
// <color=#RRGGBBAA>, <color=red> (and the other usual colour names), <b>,
// <i>, <size=N> and their closing tags. Anything else, a lone '<' included,
// is plain text.
//
//   { "type": "Text", "text": "Complete!", "fontSize": 48, "alignment": "MiddleCenter", "color": "#FFFFFF" }
//
// A label fits its rectangle: it wraps at word gaps to the rectangle's width
// (unless "wrap" is false: one line per line of its text) and, where that
// still does not fit, is drawn smaller, down to kMinFitScale of its size.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.hpp"

namespace engine {

enum class TextAlignment : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
ENGINE_ENUM_NAMES(TextAlignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                  LowerLeft, LowerCenter, LowerRight)

enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
ENGINE_ENUM_NAMES(FontStyle, Normal, Bold, Italic, BoldAndItalic)

struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 0; // 0: the label's font size
    bool operator==(const TextRun&) const = default;
};

// The text without markup tags.
std::string StripMarkup(std::string_view text);
// The text split into runs; `base` is the colour outside colour tags.
std::vector<TextRun> MarkupRuns(std::string_view text, const Color& base, bool bold = false,
                                bool italic = false);
// "#RRGGBB", "#RRGGBBAA" or a colour name as the markup writes them.
std::optional<Color> ParseMarkupColor(std::string_view value);

class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // The text as read: without markup when rich text is on.
    std::string PlainText() const { return _richText ? StripMarkup(_text) : _text; }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle s) { _fontStyle = s; }
    bool RichText() const { return _richText; }
    void SetRichText(bool v) { _richText = v; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool v) { _wrap = v; }
    // The smallest a label is drawn to fit, as a share of its font size.
    static constexpr float kMinFitScale = 0.5f;
    // Runs for drawing, in the label's colour (its tint and group alpha not applied).
    std::vector<TextRun> Runs() const;

    template <class F> static void Describe(F& f) {
        Graphic::Describe(f);
        f.Field("text", &Text::_text)
            .Field("fontSize", &Text::_fontSize)
            .Field("alignment", &Text::_alignment)
            .Field("fontStyle", &Text::_fontStyle)
            .Field("richText", &Text::_richText)
            .Field("wrap", &Text::_wrap);
    }

private:
    std::string _text;
    int _fontSize = 36;
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    FontStyle _fontStyle = FontStyle::Normal;
    bool _richText = true;
    bool _wrap = true;
};

} // namespace engine
