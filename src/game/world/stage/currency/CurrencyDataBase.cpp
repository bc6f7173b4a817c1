/*
 * Builds each entry's pool and indexes the entries by type; GetCurrency finds nothing until that
 * has run.
 */
#include "game/world/stage/currency/CurrencyDataBase.hpp"

#include "engine/core/Registry.hpp"

namespace game {

void CurrencyDataBase::Initialize() {
    for (CurrencyData& currency : _currencies) {
        currency.Initialize();
        // The map points into _currencies, so growing or replacing the vector afterwards would
        // leave dangling pointers.
        _cacheCurrencies.emplace(currency.CurrencyType, &currency); // the first entry of a type stays
    }
}

CurrencyData* CurrencyDataBase::GetCurrency(CURRENCY_TYPE currencyType) const {
    auto it = _cacheCurrencies.find(currencyType);
    return it == _cacheCurrencies.end() ? nullptr : it->second;
}

void CurrencyDataBase::ClearPool() {
    for (CurrencyData& currency : _currencies)
        currency.ClearPool();
}

ENGINE_REGISTER_COMPONENT(CurrencyDataBase);

} // namespace game
