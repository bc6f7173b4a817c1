#pragma once
// Stepping through UTF-8 text one character at a time.
//
//   for (size_t i = 0; i < text.size(); i += engine::Utf8CharLength(text, i)) ...
#include <cstddef>
#include <string_view>

namespace engine {

// The number of bytes of the character that starts at `at`: 1 to 4, and 1 for
// a byte that starts no whole character (a stray or cut-off byte), so a walk
// always moves on and never runs past the end.
inline size_t Utf8CharLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
    if (length == 1 || at + length > text.size()) return 1;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
    return length;
}

} // namespace engine
