#pragma once
// The currencies the player owns. Every gain and payment goes through
// UserCurrency and notifies CURRENCY. Amounts are 32-bit and saturate at the
// 32-bit limits instead of wrapping round.
//
// Every change of MONEY names its cause (a MoneyFlow) and is summed in the
// ledger, with the customers' payments laid on the money stacks, so the
// money can be accounted for coin by coin (farmstand-sim --check-invariants).
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/text/EnumNames.hpp"
#include "game/system/DictionaryCache.hpp"
#include "game/userdata/UserDataBase.hpp"

namespace game {

enum class CURRENCY_TYPE : int { MONEY = 10000, MONEY2 = 20000, MONEY3 = 30000, STAR = 40000 };
ENGINE_ENUM_NAMES(CURRENCY_TYPE, MONEY, MONEY2, MONEY3, STAR)

// Why MONEY changed. `Other` is a change that names no cause (a cheat, a test).
enum class MoneyFlow : int { Other, Claim, Sale, Reward, Payment, StageStart };
inline constexpr size_t kMoneyFlows = 6;

// The money moved since the player data was made or loaded (not saved).
struct MoneyLedger {
    // What each cause changed the wallet by (after the 32-bit limits).
    std::array<int64_t, kMoneyFlows> wallet{};
    // Customers' payments laid on the money stacks, claimed from there later.
    int64_t laidOnStacks = 0;

    int64_t Of(MoneyFlow flow) const { return wallet[static_cast<size_t>(flow)]; }
    int64_t WalletTotal() const {
        int64_t t = 0;
        for (int64_t v : wallet)
            t += v;
        return t;
    }
};

class Currency : public SaveBase {
public:
    // ID is the CURRENCY_TYPE value.
    int32_t Amount = 0;

    void UpdateSpec() override {}
    bool IsEnough(int64_t amount) const { return Amount >= amount; }
    // Subtracts; a result below 0 becomes 0.
    void Consume(int64_t amount);
    // Adds (any sign) without notifying.
    void Add(int64_t amount);
    void SetAmount(int32_t amount) { Amount = amount; }

    // a + b held to the 32-bit range.
    static int32_t Saturate(int64_t value);

    template <class F> static void Fields(F& f) {
        f.Field("Amount", &Currency::Amount, SaveCheck::AtLeast{0})
            .Field("ID", &Currency::ID, &Currency::SoundId);
    }
    // The kinds of a new game's records, in their order.
    static std::vector<int> NewGameKinds();
    // A currency kind; one that is none (lost, 0, or no kind) is the kind a
    // new game's record at this place has, when no other record holds it.
    static int SoundId(const Currency& record, int id, SaveCheck::Context& context);
};

class UserCurrency : public UserDataBase {
public:
    std::deque<Currency> Currencies;

    template <class F> static void Fields(F& f) {
        f.List("Currencies", &UserCurrency::Currencies, &Currency::ID,
               SaveCheck::Places{&Currency::NewGameKinds});
        BaseFields(f);
    }

    // MONEY, MONEY2 and MONEY3 start with 200, STAR with 0.
    void Initialize() override;
    // Appends a record of this kind unless one exists.
    void AddNewCurrencyData(CURRENCY_TYPE type, int32_t amount);
    // The first record of this id, or nothing.
    Currency* GetCurrency(int id);
    Currency* GetCurrency(CURRENCY_TYPE type) { return GetCurrency(static_cast<int>(type)); }
    bool IsEnough(CURRENCY_TYPE type, int64_t amount);
    // Adds (any sign) and notifies CURRENCY; a change of MONEY is booked under `flow`.
    void Add(CURRENCY_TYPE type, int64_t amount, MoneyFlow flow = MoneyFlow::Other);
    // Pays when the amount is owned (then notifies CURRENCY); otherwise changes nothing.
    bool TryConsume(CURRENCY_TYPE type, int64_t amount, MoneyFlow flow = MoneyFlow::Payment);
    // Sets the amount without notifying; a change of MONEY is booked under `flow`.
    void SetAmount(CURRENCY_TYPE type, int32_t amount, MoneyFlow flow);
    int32_t GetAmount(CURRENCY_TYPE type);

    // Books a customer's payment laid on a money stack (not in the wallet yet).
    void LayOnStack(int64_t amount) { _ledger.laidOnStacks += amount; }
    const MoneyLedger& Ledger() const { return _ledger; }

private:
    void Book(const Currency& c, int32_t before, MoneyFlow flow);

    DictionaryCache<int, Currency*> _cache;
    MoneyLedger _ledger;
};

} // namespace game
