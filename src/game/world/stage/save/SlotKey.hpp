#pragma once
// The keys of the world save slots, all spelled here. Every key names its
// stage, so each stage keeps its own world state:
//
//   Player_10000   Counter_10000   MoneyStack_10000
//   Factory_KETCHUP_10000 (product, stage)   Stack_10000_TOMATO (stage, goods)
//
// The texts are fixed: existing saves are found under them.
#include <string>

#include "game/specdata/SpecEnums.hpp"

namespace game::SlotKey {

std::string Player(int stage);
std::string Counter(int stage);
std::string MoneyStack(int stage);
std::string Factory(ITEM_TYPE product, int stage);
std::string Stack(int stage, ITEM_TYPE goods);

} // namespace game::SlotKey
