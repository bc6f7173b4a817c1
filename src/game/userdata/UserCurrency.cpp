/*
 * Holds the player's currency records and carries out the changes to their amounts. A change finds
 * its record through the pointer cache, lets Currency do the sum in 64 bits and hold it to 32,
 * then passes the amount from before to Book, which enters MONEY changes in the ledger. Add and
 * TryConsume then notify; SetAmount and Initialize do not.
 */
#include "game/userdata/UserCurrency.hpp"

#include <algorithm>

#include <limits>

#include "game/system/SystemManager.hpp"

namespace game {

int32_t Currency::Saturate(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

std::vector<int> Currency::NewGameKinds() {
    return {static_cast<int>(CURRENCY_TYPE::MONEY), static_cast<int>(CURRENCY_TYPE::MONEY2),
            static_cast<int>(CURRENCY_TYPE::MONEY3), static_cast<int>(CURRENCY_TYPE::STAR)};
}

int Currency::SoundId(const Currency&, int id, SaveCheck::Context& context) {
    const std::vector<int> kinds = NewGameKinds();
    if (std::find(kinds.begin(), kinds.end(), id) != kinds.end()) return id;
    // An id that is no kind takes the key of its place in the list; without such a key it stays as
    // it was read.
    return context.placeKey ? static_cast<int>(*context.placeKey) : id;
}

void Currency::Consume(int64_t amount) {
    // With 50 owned, consuming 80 gives -30, which is stored as 0. A negative amount would add.
    const int32_t left = Saturate(static_cast<int64_t>(Amount) - amount);
    Amount = left < 0 ? 0 : left;
}

void Currency::Add(int64_t amount) {
    Amount = Saturate(static_cast<int64_t>(Amount) + amount);
}

void UserCurrency::Initialize() {
    _cache.Clear();
    // Kinds that already have a record are skipped, so a container read from a save keeps its
    // stored amounts and gains only the kinds it lacks.
    AddNewCurrencyData(CURRENCY_TYPE::MONEY, 200);
    AddNewCurrencyData(CURRENCY_TYPE::MONEY2, 200);
    AddNewCurrencyData(CURRENCY_TYPE::MONEY3, 200);
    AddNewCurrencyData(CURRENCY_TYPE::STAR, 0);
}

void UserCurrency::AddNewCurrencyData(CURRENCY_TYPE type, int32_t amount) {
    for (const Currency& c : Currencies)
        if (c.ID == static_cast<int>(type)) return;
    Currency c;
    c.ID = static_cast<int>(type);
    c.Amount = amount;
    // Appending to a deque leaves its elements where they are, so record pointers in the cache
    // stay valid.
    Currencies.push_back(c);
}

Currency* UserCurrency::GetCurrency(int id) {
    return _cache.TryGetValue(id, [&]() -> Currency* {
        for (Currency& c : Currencies)
            if (c.ID == id) return &c;
        return nullptr;
    });
}

bool UserCurrency::IsEnough(CURRENCY_TYPE type, int64_t amount) {
    Currency* c = GetCurrency(type);
    return c && c->IsEnough(amount);
}

void UserCurrency::Book(const Currency& c, int32_t before, MoneyFlow flow) {
    if (c.ID == static_cast<int>(CURRENCY_TYPE::MONEY))
        _ledger.wallet[static_cast<size_t>(flow)] += static_cast<int64_t>(c.Amount) - before;
}

void UserCurrency::Add(CURRENCY_TYPE type, int64_t amount, MoneyFlow flow) {
    Currency* c = GetCurrency(type);
    if (!c) return;
    const int32_t before = c->Amount;
    c->Add(amount);
    Book(*c, before, flow);
    SystemManager::Notify(EVENT_TYPE::CURRENCY);
}

bool UserCurrency::TryConsume(CURRENCY_TYPE type, int64_t amount, MoneyFlow flow) {
    Currency* c = GetCurrency(type);
    if (!c || !c->IsEnough(amount)) return false;
    const int32_t before = c->Amount;
    c->Consume(amount);
    Book(*c, before, flow);
    SystemManager::Notify(EVENT_TYPE::CURRENCY);
    return true;
}

void UserCurrency::SetAmount(CURRENCY_TYPE type, int32_t amount, MoneyFlow flow) {
    Currency* c = GetCurrency(type);
    if (!c) return;
    const int32_t before = c->Amount;
    c->SetAmount(amount);
    Book(*c, before, flow);
}

int32_t UserCurrency::GetAmount(CURRENCY_TYPE type) {
    Currency* c = GetCurrency(type);
    return c ? c->Amount : 0;
}

} // namespace game
