#pragma once
// A price in one currency, with its catalogue entry and its money text.
#include <string>

#include "game/world/stage/currency/CurrenciesHelper.hpp"
#include "game/world/stage/currency/CurrencyData.hpp"

namespace game {

class CurrencyRequirement {
public:
    CurrencyRequirement(CURRENCY_TYPE currencyType, int price, CurrencyData* currencyData = nullptr)
        : CurrencyData(currencyData), Price(price), _currencyType(currencyType) {}

    game::CurrencyData* CurrencyData = nullptr;
    int Price = 0;

    CURRENCY_TYPE CurrencyType() const { return _currencyType; }
    std::string FormattedPrice() const { return CurrenciesHelper::Format(Price); }

private:
    CURRENCY_TYPE _currencyType;
};

} // namespace game
