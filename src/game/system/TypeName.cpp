/*
 * Turns a type's runtime name into readable text without namespace qualifiers, also inside
 * template arguments: "game::Ref<game::Sprite>" becomes "Ref<Sprite>". If demangling fails, the
 * raw name goes through the same stripping.
 */
#include "game/system/TypeName.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace game {
namespace {
bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
} // namespace

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : type.name();
    std::string out;
    out.reserve(full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // Drop the qualifier just written ("game::" of "game::Sprite").
            if (!out.empty() && out.back() == ')') { // "(anonymous namespace)"
                // The space and brackets are not identifier characters, so the loop below would
                // leave this qualifier in place.
                while (!out.empty() && out.back() != '(')
                    out.pop_back();
                if (!out.empty()) out.pop_back();
            }
            while (!out.empty() && IsIdentifierChar(out.back()))
                out.pop_back();
            ++i;
            continue;
        }
        out.push_back(full[i]);
    }
    return out;
}

} // namespace game
