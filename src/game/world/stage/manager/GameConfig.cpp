/*
 * Turns rows of the config table into typed fields, going from key to text to number. Any failure
 * leaves the constructor as a GameConfigError, so a half-read GameConfig never reaches a caller.
 */
#include "game/world/stage/manager/GameConfig.hpp"

#include <string_view>

#include "engine/text/Parse.hpp"
#include "game/specdata/SpecConfig.hpp"

namespace game {

namespace {

// Returns a reference into the table's row, not a copy, so it is good only while that row lives.
const std::string& ValueOf(std::string_view key) {
    const SpecConfig* row = SpecConfig::Find(key);
    if (!row)
        throw GameConfigError("SpecData sheet SpecConfig: the key '" + std::string(key) +
                              "' is missing; the game needs it to start");
    return row->value;
}

// Being noreturn lets ReadInt and ReadFloat end without a return value. A LEVELUP_STAR of "abc" is
// reported as not an integer.
[[noreturn]] void Unparsable(std::string_view key, const std::string& value, const char* kind) {
    throw GameConfigError("SpecData sheet SpecConfig: the value '" + value + "' of key '" + std::string(key) +
                          "' is not " + kind);
}

int ReadInt(std::string_view key) {
    const std::string& value = ValueOf(key);
    if (auto v = engine::ParseInt(value)) return *v;
    Unparsable(key, value, "an integer");
}

float ReadFloat(std::string_view key) {
    const std::string& value = ValueOf(key);
    if (auto v = engine::ParseFloat(value)) return *v;
    Unparsable(key, value, "a number");
}

} // namespace

GameConfig::GameConfig() {
    // The reader must match the field's type. Keys are read in this order and the first bad one
    // throws, so later faults show only after it is corrected.
    CUSTOMER_ORDER_WAIT_TIME = ReadInt("CUSTOMER_ORDER_WAIT_TIME");
    AD_BUFF_ITEM_SPAWN_TIME = ReadInt("AD_BUFF_ITEM_SPAWN_TIME");
    AD_BUFF_ITEM_DURATION = ReadInt("AD_BUFF_ITEM_DURATION");
    AD_MONEY_ITEM_SPAWN_TIME = ReadInt("AD_MONEY_ITEM_SPAWN_TIME");
    LEVELUP_STAR = ReadInt("LEVELUP_STAR");
    TREE_UNLOCK = ReadInt("TREE_UNLOCK");
    AD_MONEY_ITEM_VALUE = ReadFloat("AD_MONEY_ITEM_VALUE");
    ITEM_PICK_SPEED = ReadFloat("ITEM_PICK_SPEED");
    MONEY_SPAWN_DELAY = ReadFloat("MONEY_SPAWN_DELAY");
}

} // namespace game
