/*
 * Pays out rewards as a series of flying notes, one claim at a time. Initialize queues a claim and
 * starts RewardRoutine if none is running. The routine splits the total and launches the notes,
 * and each landing calls PickMoney, which adds to _pickingAmount. OnFrame watches for the pause
 * after the last landing and lets ClaimMoney report the sum, which in turn releases the routine to
 * take the next claim.
 */
#include "game/world/actors/money/MoneyClaimBehaviour.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/text/Format.hpp"
#include "game/system/Upward.hpp"
#include "game/world/actors/money/MoneyBehaviour.hpp"
#include "game/world/actors/money/MoneyPickup.hpp"
#include "game/world/stage/currency/CurrencyDataBase.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MoneyClaimBehaviour);

void MoneyClaimBehaviour::Initialize(CURRENCY_TYPE currencyType, int totalPrice,
                                     std::function<void(int)> onComplete) {
    // One bubble for the component's whole life.
    if (!_bubbleMoney) _bubbleMoney = Upward<IItemBubbles>(GetWorld()).GetMoneyBubble();
    _pending.push_back({currencyType, totalPrice, std::move(onComplete)});
    if (!_isClaiming) {
        // Set before the routine starts, so another Initialize only adds to the queue.
        _isClaiming = true;
        StartRoutine(RewardRoutine());
    }
}

engine::Routine MoneyClaimBehaviour::RewardRoutine() {
    // Notes fly on their own and can land after this component is gone, so their callbacks hold
    // this reference and test it rather than use a bare pointer.
    engine::Ref<MoneyClaimBehaviour> self(this);
    while (!_pending.empty()) {
        Claim claim = std::move(_pending.front());
        _pending.pop_front();
        _onComplete = std::move(claim.onComplete);
        _totalPrice = claim.totalPrice;
        CurrencyDataBase* currencies = GameManager::Currency();
        _currencyData = currencies ? currencies->GetCurrency(claim.currencyType) : nullptr;
        // The claim goes on without a currency: its shares take the branch without flights, and
        // the callback still gets the money.
        if (!_currencyData)
            engine::Log::Error(
                engine::Format("[MoneyClaimBehaviour] no currency {0} to send", claim.currencyType));

        engine::Object* player = GameManager::PlayerObject();
        if (IMoneyBubble* bubble = IItemBubbles::As<IMoneyBubble>(_bubbleMoney.Get())) {
            bubble->SetIcon(_currencyData ? _currencyData->Icon : nullptr);
            bubble->SetTarget(player ? &player->GetTransform() : nullptr, true);
        }

        const int share = _totalPrice / ELEMENT_COUNT;
        for (int i = 0; i < ELEMENT_COUNT; ++i) {
            // _totalPrice falls with each share, so the last note takes what is left, including
            // the rounding remainder. A total of 47 sends nine notes of 4 and a last one of 11; a
            // total of 7 sends nine of 0 and one of 7.
            const int value = i == ELEMENT_COUNT - 1 ? _totalPrice : share;
            MoneyBehaviour* money = _currencyData ? _currencyData->GetPooledObject() : nullptr;
            // Looked up for each note, because the player may have gone during the wait between
            // two.
            engine::Object* target = GameManager::PlayerObject();
            if (money && target) {
                money->Initialize(value);
                _totalPrice -= value;
                engine::Transform& t = money->GetTransform();
                t.SetPosition(GetTransform().Position());
                // A pooled note may still have the small scale its last flight ended with.
                t.SetLocalScale(engine::Vec3(1));
                WorldFeedback::PlaySound("SFX_UI_Appear_1", 0.1f);
                ++_flying;
                money->Picking(&target->GetTransform(), [self](int amount) {
                    if (MoneyClaimBehaviour* claim = self.Get()) {
                        --claim->_flying;
                        claim->PickMoney(amount);
                    }
                });
            } else {
                // Nothing can fly: the value is still reported, without a flight.
                _totalPrice -= value;
                // Goes through the same sum and delay as a landing, so the callback is reached in
                // the same way.
                PickMoney(value);
            }
            co_await engine::Seconds(GameManager::Config().ITEM_PICK_SPEED);
        }
        // Collected and reported before the next claim starts.
        co_await engine::Until([this] { return _flying <= 0 && _pickingAmount <= 0; });
    }
    _isClaiming = false;
}

void MoneyClaimBehaviour::PickMoney(int amount) {
    MoneyPickup::Arrive(amount, _pickingAmount, _pickingTimer, _bubbleMoney.Get());
}

void MoneyClaimBehaviour::OnFrame() {
    // A claim that adds up to zero never falls due, so its callback is not called.
    if (MoneyPickup::IsDue(_pickingAmount, _pickingTimer)) ClaimMoney();
}

void MoneyClaimBehaviour::ClaimMoney() {
    const int amount = _pickingAmount;
    // Emptied before the callback runs; the routine waits for this zero before it moves on.
    _pickingAmount = 0;
    if (IMoneyBubble* bubble = IItemBubbles::As<IMoneyBubble>(_bubbleMoney.Get())) bubble->Close();
    if (_onComplete) _onComplete(amount);
}

void MoneyClaimBehaviour::OnDeactivate() {
    // Switching the object off stops the sequence; the next claim starts afresh.
    _isClaiming = false;
    _flying = 0;
}

void MoneyClaimBehaviour::OnDestroyed() {
    // The bubble has an object of its own, which would otherwise outlast this component.
    if (engine::Component* bubble = _bubbleMoney.Get()) GetWorld().Destroy(bubble->GetObject());
}

} // namespace game
