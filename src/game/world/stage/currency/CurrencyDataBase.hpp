#pragma once
// The currency catalogue, kept with the game manager (GameManager::Currency()):
// each CURRENCY_TYPE's icon and money element pool.
//
//   CurrencyData* money = GameManager::Currency()->GetCurrency(CURRENCY_TYPE::MONEY);
//   MoneyBehaviour* note = money->GetPooledObject();
//
// The map by type is filled once per process by the game manager's start-up
// (the first entry of a type wins); the pools are emptied at every stage entry.
#include <map>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/world/stage/currency/CurrencyData.hpp"

namespace game {

class CurrencyDataBase : public engine::Component {
public:
    // Builds every entry's pool and the map by type.
    void Initialize();
    // The entry of that currency, or nothing.
    CurrencyData* GetCurrency(CURRENCY_TYPE currencyType) const;
    // Destroys the money elements of every entry (stage entry).
    void ClearPool();

    const std::vector<CurrencyData>& Currencies() const { return _currencies; }

    template <class F> static void Describe(F& f) { f.Field("_currencies", &CurrencyDataBase::_currencies); }

private:
    std::map<CURRENCY_TYPE, CurrencyData*> _cacheCurrencies;
    std::vector<CurrencyData> _currencies;
};

} // namespace game
