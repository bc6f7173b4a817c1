/*
 * Parses the label markup in one pass from left to right. ReadTag decides whether a '<' starts a
 * known tag and how long it is; StripMarkup and MarkupRuns both rely on it, so they agree on what
 * is a tag and what is plain text. MarkupRuns also tracks the open tags to give each piece of text
 * its colour, size and style. Malformed markup raises no error: it stays in the text.
 */
#include "engine/ui/Text.hpp"

#include <cctype>

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TagKind { Color, Bold, Italic, Size };

struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    int size = 0;
    size_t length = 0; // characters from '<' to '>' inclusive
};

// A recognised tag starting at text[pos] == '<', or nothing.
std::optional<Tag> ReadTag(std::string_view text, size_t pos) {
    // The nearest '>' ends the candidate. In "<x <b>" the first '<' gets the body "x <b", which is
    // no tag, so the caller copies that '<' and later tries the second one by itself.
    const size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    Tag tag;
    tag.length = end - pos + 1;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body;
    std::string_view value;
    if (const size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    if (name == "color") {
        tag.kind = TagKind::Color;
        // A closing tag carries no value: "</color>" is a tag, "</color=red>" is text.
        if (tag.closing) return value.empty() ? std::optional<Tag>(tag) : std::nullopt;
        auto c = ParseMarkupColor(value);
        if (!c) return std::nullopt;
        tag.color = *c;
        return tag;
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        if (tag.closing) return value.empty() ? std::optional<Tag>(tag) : std::nullopt;
        if (value.empty()) return std::nullopt;
        for (char ch : value)
            if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        // At most six digits, so std::stoi cannot overflow an int.
        if (value.size() > 6) return std::nullopt;
        tag.size = std::stoi(std::string(value));
        return tag;
    }
    // An empty value alone would let "<b=>" through, hence the search for '='.
    if ((name == "b" || name == "i") && value.empty() && body.find('=') == std::string_view::npos) {
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return tag;
    }
    return std::nullopt;
}

} // namespace

std::optional<Color> ParseMarkupColor(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        // Three or four digits are the short form, six or eight the long one; the fourth component
        // is alpha.
        if (v.size() != 6 && v.size() != 8 && v.size() != 3 && v.size() != 4) return std::nullopt;
        for (char ch : v)
            if (HexDigit(ch) < 0) return std::nullopt;
        // Alpha stays 1 when the text gives only three components.
        float c[4] = {1, 1, 1, 1};
        // One digit stands for itself doubled: 'A' is 10 * 17 = 170, the same as "AA". So "#F80"
        // gives 255, 136 and 0, each divided by 255.
        if (v.size() <= 4) {
            for (size_t i = 0; i < v.size(); ++i)
                c[i] = HexDigit(v[i]) * 17 / 255.0f;
        } else {
            for (size_t i = 0; i < v.size() / 2; ++i)
                c[i] = (HexDigit(v[2 * i]) * 16 + HexDigit(v[2 * i + 1])) / 255.0f;
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named names[] = {
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},    {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},       {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},     {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}}, {"lime", {0, 1, 0, 1}},
    };
    // Names must match exactly, lower case included, so "Red" is not found.
    for (const auto& n : names)
        if (n.name == v) return n.color;
    return std::nullopt;
}

std::string StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<')
            if (auto tag = ReadTag(text, i)) {
                i += tag->length;
                continue;
            }
        // A '<' that starts no tag is copied like any other character.
        out += text[i++];
    }
    return out;
}

std::vector<TextRun> MarkupRuns(std::string_view text, const Color& base, bool bold, bool italic) {
    std::vector<TextRun> runs;
    // The bottom entry is the label's own colour and is never popped, so back() is valid even
    // after surplus closing tags. The size stack works the same way, with 0 at the bottom.
    std::vector<Color> colors{base};
    std::vector<int> sizes{0};
    // A bold label starts at depth 1, so a "</b>" without an opening tag switches its bold off.
    // Depths, unlike flags, let "<b><b>x</b>y</b>" keep y bold.
    int boldDepth = bold ? 1 : 0;
    int italicDepth = italic ? 1 : 0;
    TextRun current{"", base, bold, italic, 0};
    // Emits the gathered text, if there is any, then loads the style now in force for the text to
    // come.
    auto flush = [&] {
        if (!current.text.empty()) runs.push_back(current);
        current.text.clear();
        current.color = colors.back();
        current.size = sizes.back();
        current.bold = boldDepth > 0;
        current.italic = italicDepth > 0;
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<')
            if (auto tag = ReadTag(text, i)) {
                // The text before the tag must leave with the old style, so this comes before the
                // stacks change. The second flush, after the switch, has no text to emit and only
                // picks up the new style. "ab<color=#FF0000>cd</color>" thus gives "ab" in the
                // base colour and "cd" in red.
                flush();
                switch (tag->kind) {
                case TagKind::Color:
                    if (!tag->closing)
                        colors.push_back(tag->color);
                    else if (colors.size() > 1)
                        colors.pop_back();
                    break;
                case TagKind::Size:
                    if (!tag->closing)
                        sizes.push_back(tag->size);
                    else if (sizes.size() > 1)
                        sizes.pop_back();
                    break;
                case TagKind::Bold:
                    boldDepth += tag->closing ? (boldDepth > 0 ? -1 : 0) : 1;
                    break;
                case TagKind::Italic:
                    italicDepth += tag->closing ? (italicDepth > 0 ? -1 : 0) : 1;
                    break;
                }
                i += tag->length;
                flush();
                continue;
            }
        current.text += text[i++];
    }
    flush();
    return runs;
}

std::vector<TextRun> Text::Runs() const {
    const bool bold = _fontStyle == FontStyle::Bold || _fontStyle == FontStyle::BoldAndItalic;
    const bool italic = _fontStyle == FontStyle::Italic || _fontStyle == FontStyle::BoldAndItalic;
    // Without rich text there is exactly one run, even for an empty text, where MarkupRuns would
    // return none.
    if (!_richText) return {TextRun{_text, GetColor(), bold, italic, 0}};
    return MarkupRuns(_text, GetColor(), bold, italic);
}

} // namespace engine
