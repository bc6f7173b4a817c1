/*
 * Measures the size and nesting of saved text without parsing it, and shortens text for error
 * messages.
 */
#include "engine/storage/SavedText.hpp"

namespace engine {

std::optional<std::string> CheckSavedText(std::string_view text, const SavedTextLimits& limits) {
    if (text.size() > limits.maxBytes)
        return "the text has " + std::to_string(text.size()) + " bytes, more than the " +
               std::to_string(limits.maxBytes) + " a saved text may have";
    // One linear pass; brackets inside strings do not count.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and a
            // bracket after it stays uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limits.maxDepth)
                return "values are nested more than " + std::to_string(limits.maxDepth) + " deep";
        } else if (c == ']' || c == '}') {
            // Kinds of bracket are not matched: "[}" passes here and is left for the parser to
            // refuse.
            --depth;
        }
    }
    return std::nullopt;
}

std::string Excerpt(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    // The dots come on top of max: 50 bytes cut at 40 give 43.
    return std::string(text.substr(0, max)) + "...";
}

} // namespace engine
