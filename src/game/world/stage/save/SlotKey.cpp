/*
 * Builds the text keys under which world objects register their save slots. Stored data is found
 * by these exact strings, so changing a prefix, the order of parts or an enum name leaves existing
 * slots unread.
 */
#include "game/world/stage/save/SlotKey.hpp"

#include "engine/text/EnumNames.hpp"

namespace game::SlotKey {

namespace {
// "<prefix>_<part>_<part>...".
template <class... Parts> std::string Key(const char* prefix, const Parts&... parts) {
    // Enums go in by name and numbers as decimals: product TOMATO and stage 10000 give
    // "Factory_TOMATO_10000".
    std::string key = prefix;
    auto add = [&key](const auto& part) {
        key += '_';
        if constexpr (std::is_enum_v<std::decay_t<decltype(part)>>)
            key += engine::EnumToString(part);
        else
            key += std::to_string(part);
    };
    (add(parts), ...);
    return key;
}
} // namespace

std::string Player(int stage) {
    return Key("Player", stage);
}
std::string Counter(int stage) {
    return Key("Counter", stage);
}
std::string MoneyStack(int stage) {
    return Key("MoneyStack", stage);
}
std::string Factory(ITEM_TYPE product, int stage) {
    return Key("Factory", product, stage);
}
std::string Stack(int stage, ITEM_TYPE goods) {
    return Key("Stack", stage, goods);
}

} // namespace game::SlotKey
