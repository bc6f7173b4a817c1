/*
 * Forwards hex colour texts to UtilCode, which does the parsing.
 */
#include "game/system/ColorValue.hpp"

#include "game/system/UtilCode.hpp"

namespace game {

engine::Color ColorValue::GetColor(std::string_view hex) {
    return UtilCode::HexCodeToColor(hex);
}

} // namespace game
