#pragma once
// Text tests.
#include <string_view>

namespace game {

class StringExtension {
public:
    // True for no text or the empty text.
    static bool IsNullOrEmpty(const char* str) { return !str || !*str; }
    static bool IsNullOrEmpty(std::string_view str) { return str.empty(); }
};

} // namespace game
