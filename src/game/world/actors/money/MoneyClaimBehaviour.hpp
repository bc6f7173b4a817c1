#pragma once
// A reward flying in to the farmer: ten money elements worth a total, sent
// one per pick interval from this object's position, with a bubble over the
// farmer counting up; half a second after the last arrival the collected
// total goes to the callback (the truck's payment), or to nobody (the
// level-up stars, which only show).
//
//   claim->Initialize(CURRENCY_TYPE::MONEY, 250, [](int amount) { ... });
//
// A claim started while an earlier one is still under way waits until the
// earlier one has reported, so each callback gets exactly its own total.
//
// The farmer's star fly-in calls its claim component directly.
#include <deque>
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "game/userdata/UserCurrency.hpp"

namespace game {

class CurrencyData;

class MoneyClaimBehaviour : public engine::Component {
public:
    static constexpr int ELEMENT_COUNT = 10;

    // Starts sending `totalPrice` of the currency to the farmer.
    void Initialize(CURRENCY_TYPE currencyType, int totalPrice, std::function<void(int)> onComplete);
    // An element has reached the farmer.
    void PickMoney(int amount);
    // Reports the collected amount to the current claim's callback.
    void ClaimMoney();

    // A claim is being sent or collected.
    bool IsClaiming() const { return _isClaiming; }
    int PickingAmount() const { return _pickingAmount; }
    int TotalPrice() const { return _totalPrice; }
    // The money bubble component (an IMoneyBubble), or nothing.
    engine::Component* BubbleMoney() const { return _bubbleMoney.Get(); }

    void OnFrame() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    struct Claim {
        CURRENCY_TYPE currencyType;
        int totalPrice;
        std::function<void(int)> onComplete;
    };
    engine::Routine RewardRoutine();

    engine::Ref<engine::Component> _bubbleMoney;
    int _pickingAmount = 0;
    float _pickingTimer = 0;
    int _totalPrice = 0;
    CurrencyData* _currencyData = nullptr;
    std::function<void(int)> _onComplete;
    std::deque<Claim> _pending;
    bool _isClaiming = false;
    int _flying = 0;
};

} // namespace game
