/*
 * Ties each listed member of an enumeration to the text of its name at compile time, and searches
 * that list in both directions. ENGINE_ENUM_NAMES defines a function EngineEnumEntries beside the
 * enumeration, which holds a static table; EnumEntries finds that function through the argument's
 * type, and the lookups scan the table from the front. NamedEnum tells whether such a table
 * exists, and EnumToString uses it to choose between name and number. Nothing is registered at run
 * time, so the macro must be visible before the first use of these templates with its type.
 */
#pragma once
// Member names of enumerations, for text formatting ("icon_buff_{0}" gives
// icon_buff_POWER_UP) and for reading documents and data sheets by name.
//
//   enum class BUFF_TYPE { AD_REMOVE = 0, MOVE_SPEED = 1, POWER_UP = 2 };
//   ENGINE_ENUM_NAMES(BUFF_TYPE, AD_REMOVE, MOVE_SPEED, POWER_UP)
//
// The macro must stand in the enumeration's own namespace.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// The name is a view of the literal the macro makes from the member, which lasts as long as the
// program, so names handed out stay valid. An entry built by hand needs text that lasts as long.
template <class E> struct EnumEntry {
    E value;
    std::string_view name;
};

// Found by argument-dependent lookup of EngineEnumEntries(E{}).
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    {EngineEnumEntries(e)};
};

// E{} only selects the overload by its type and its value is not read, so zero need not be a
// member. The span points into a static array and stays valid after the call.
template <NamedEnum E> std::span<const EnumEntry<E>> EnumEntries() {
    return EngineEnumEntries(E{});
}

// Scans in the order the macro lists the members, so when two share a value the first one listed
// gives the name: with A = 1 and B = 1 listed as A, B, the value 1 gives "A".
template <NamedEnum E> std::string_view EnumName(E value) {
    for (const auto& entry : EnumEntries<E>())
        if (entry.value == value) return entry.name;
    // An empty view means "no name". EnumToString and EnumIsDefined both test for it, which works
    // because a listed member's name is never empty.
    return {};
}

// The member name, or the number when the value has no name (as the
// formatting of an undeclared value does).
template <class E> std::string EnumToString(E value) {
    // Decided at compile time: for an enumeration without a table this block is discarded, so
    // EnumName, which demands NamedEnum, is not instantiated and the template still compiles.
    if constexpr (NamedEnum<E>) {
        auto n = EnumName(value);
        if (!n.empty()) return std::string(n);
    }
    // A scoped enumeration does not convert to a number by itself, hence the casts. With the
    // BUFF_TYPE list shown above, the value 7 has no entry and gives "7".
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// The match is exact: "POWER_UP" is found, while "power_up", " POWER_UP" and the number "2" give
// nullopt. Members that share a value can each be parsed by their own name.
template <NamedEnum E> std::optional<E> EnumParse(std::string_view name) {
    for (const auto& entry : EnumEntries<E>())
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// Defined means listed in the macro. With flags 1 and 2 listed alone, their combination 3 gives
// false, and so does a member whose value the list leaves out.
template <NamedEnum E> bool EnumIsDefined(E value) {
    return !EnumName(value).empty();
}

} // namespace engine

// Qualifying with E:: works for scoped and unscoped enumerations alike. The comma at the end
// separates the entries, and an initializer list allows it after the last one. A member name must
// not also be a macro, since it would be replaced on its way here, before # turns it into text.
#define ENGINE_ENUM_DETAIL_ENTRY(E, m) ::engine::EnumEntry<E>{E::m, #m},
// Makes the preprocessor scan its argument once more, so that a preprocessor which passes
// __VA_ARGS__ on as one single argument still splits it at the commas.
#define ENGINE_ENUM_DETAIL_EXPAND(x) x
// Picks its 33rd argument. ENGINE_ENUM_NAMES puts the members first and then F32 down to F1, so
// each member pushes the list one place to the right: with 3 members F32 is argument 4 and
// argument 33 is F3.
#define ENGINE_ENUM_DETAIL_GET(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17,   \
                               _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32,    \
                               NAME, ...)                                                                    \
    NAME
// Ends the chain: one member is left and there is no rest to pass on.
#define ENGINE_ENUM_DETAIL_F1(E, m) ENGINE_ENUM_DETAIL_ENTRY(E, m)
// Each step writes the entry of the first member and hands the others to the step below, which
// keeps the listed order. The steps need separate names because a macro is not expanded again
// inside its own expansion.
#define ENGINE_ENUM_DETAIL_F2(E, m, ...)                                                                     \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F1(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F3(E, m, ...)                                                                     \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F2(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F4(E, m, ...)                                                                     \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F3(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F5(E, m, ...)                                                                     \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F4(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F6(E, m, ...)                                                                     \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F5(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F7(E, m, ...)                                                                     \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F6(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F8(E, m, ...)                                                                     \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F7(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F9(E, m, ...)                                                                     \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F8(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F10(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F9(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F11(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F10(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F12(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F11(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F13(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F12(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F14(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F13(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F15(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F14(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F16(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F15(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F17(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F16(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F18(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F17(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F19(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F18(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F20(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F19(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F21(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F20(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F22(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F21(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F23(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F22(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F24(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F23(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F25(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F24(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F26(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F25(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F27(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F26(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F28(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F27(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F29(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F28(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F30(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F29(E, __VA_ARGS__))
#define ENGINE_ENUM_DETAIL_F31(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F30(E, __VA_ARGS__))
// The longest list is 32 members. A higher limit needs three changes together: a further step
// here, a further placeholder before NAME in ENGINE_ENUM_DETAIL_GET, and the new step at the head
// of the list in ENGINE_ENUM_NAMES.
#define ENGINE_ENUM_DETAIL_F32(E, m, ...)                                                                    \
    ENGINE_ENUM_DETAIL_ENTRY(E, m) ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_F31(E, __VA_ARGS__))

// Takes 1 to 32 members. The function is inline so that a header with the macro can be included in
// several sources, and the engine names are written from the global namespace so that it works in
// other namespaces. A name that is not a member fails to compile, but a member left out does not:
// it is then written as its number and cannot be parsed.
#define ENGINE_ENUM_NAMES(E, ...)                                                                            \
    inline std::span<const ::engine::EnumEntry<E>> EngineEnumEntries(E) {                                    \
        static const ::engine::EnumEntry<E> entries[] = {ENGINE_ENUM_DETAIL_EXPAND(ENGINE_ENUM_DETAIL_GET(   \
            __VA_ARGS__, ENGINE_ENUM_DETAIL_F32, ENGINE_ENUM_DETAIL_F31, ENGINE_ENUM_DETAIL_F30,             \
            ENGINE_ENUM_DETAIL_F29, ENGINE_ENUM_DETAIL_F28, ENGINE_ENUM_DETAIL_F27, ENGINE_ENUM_DETAIL_F26,  \
            ENGINE_ENUM_DETAIL_F25, ENGINE_ENUM_DETAIL_F24, ENGINE_ENUM_DETAIL_F23, ENGINE_ENUM_DETAIL_F22,  \
            ENGINE_ENUM_DETAIL_F21, ENGINE_ENUM_DETAIL_F20, ENGINE_ENUM_DETAIL_F19, ENGINE_ENUM_DETAIL_F18,  \
            ENGINE_ENUM_DETAIL_F17, ENGINE_ENUM_DETAIL_F16, ENGINE_ENUM_DETAIL_F15, ENGINE_ENUM_DETAIL_F14,  \
            ENGINE_ENUM_DETAIL_F13, ENGINE_ENUM_DETAIL_F12, ENGINE_ENUM_DETAIL_F11, ENGINE_ENUM_DETAIL_F10,  \
            ENGINE_ENUM_DETAIL_F9, ENGINE_ENUM_DETAIL_F8, ENGINE_ENUM_DETAIL_F7, ENGINE_ENUM_DETAIL_F6,      \
            ENGINE_ENUM_DETAIL_F5, ENGINE_ENUM_DETAIL_F4, ENGINE_ENUM_DETAIL_F3, ENGINE_ENUM_DETAIL_F2,      \
            ENGINE_ENUM_DETAIL_F1)(E, __VA_ARGS__))};                                                        \
        return entries;                                                                                      \
    }
