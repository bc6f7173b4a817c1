/*
 * Without a template no pool is made, and clearing then has no effect.
 */
#include "game/world/stage/currency/CurrencyData.hpp"

namespace game {

void CurrencyData::Initialize() {
    if (!StackTemplate) return;
    _moneyPool = std::make_unique<Pool>(POOL_NAME, POOL_SIZE, StackTemplate, nullptr);
}

void CurrencyData::ClearPool() {
    if (_moneyPool) _moneyPool->Clear();
}

} // namespace game
