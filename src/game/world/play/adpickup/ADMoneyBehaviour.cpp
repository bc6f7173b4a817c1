/*
 * Pays out money as an ad reward. SpawnADItem fixes the amount and shows the pickup; OnRewarded
 * starts a routine that sends pooled money elements to the player, one a frame. Each landing goes
 * through PickMoney into a running sum, and OnFrame claims once landings have stopped for the
 * delay. The claim credits _amount, not that sum. _rewarding is set from the reward until the
 * claim and blocks both Hide and a second reward.
 */
#include "game/world/play/adpickup/ADMoneyBehaviour.hpp"

#include <cmath>
#include <cstdint>

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/text/Format.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/money/MoneyBehaviour.hpp"
#include "game/world/actors/money/MoneyPickup.hpp"
#include "game/world/play/adpickup/ADItemManager.hpp"
#include "game/world/play/guide/GuideManager.hpp"
#include "game/world/stage/currency/CurrencyData.hpp"
#include "game/world/stage/currency/CurrencyDataBase.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ADMoneyBehaviour);

// Rounds up to a multiple of ten: 1234.5 gives 123.45, then 124, then 1240. Zero, negative and NaN
// values give 0, and huge ones stop at 2147483640, the largest multiple of ten an int holds.
int ADMoneyBehaviour::RoundAmount(float value) {
    const double tens = std::ceil(static_cast<double>(value) / 10.0);
    if (!(tens > 0)) return 0;
    if (tens > INT32_MAX / 10) return INT32_MAX / 10 * 10;
    return static_cast<int>(tens) * 10;
}

void ADMoneyBehaviour::OnStart() {
    ADPickupBase::OnStart();
    if (!_bubbleMoney) _bubbleMoney = Upward<IItemBubbles>(GetWorld()).GetMoneyBubble();
    GetObject()->SetActive(false);
    if (ADItemManager* manager = GameManager::ADItem()) manager->Register(this);
}

void ADMoneyBehaviour::SpawnADItem(float value) {
    CurrencyDataBase* currencies = GameManager::Currency();
    _currencyData = currencies ? currencies->GetCurrency(CURRENCY_TYPE::MONEY) : nullptr;
    _amount = RoundAmount(value);
    GetObject()->SetActive(true);
    if (IPickupLabel* label = Label()) label->ShowMoney(_amount);
    SetZoneEnabled(true);
    if (engine::Object* model = Model()) model->SetActive(true);
    StartMotion();
}

void ADMoneyBehaviour::Hide() {
    if (_rewarding) return; // its money is on its way; it hides itself when claimed
    StopMotion();
    SetLabelOpen(false);
    GetObject()->SetActive(false);
}

void ADMoneyBehaviour::OnRewarded() {
    // Guards the telemetry as well as the routine, so one showing reports a single reward while it
    // is being paid.
    if (_rewarding || !IsShown()) return;
    Upward<ITelemetry>(GetWorld()).SendAdRewarded("MONEY");
    _rewarding = true;
    StartRoutine(RewardRoutine());
}

engine::Routine ADMoneyBehaviour::RewardRoutine() {
    SetLabelOpen(false);
    SetZoneEnabled(false);
    engine::Object* player = GameManager::PlayerObject();
    if (IMoneyBubble* bubble = IItemBubbles::As<IMoneyBubble>(_bubbleMoney.Get())) {
        bubble->SetIcon(_currencyData ? _currencyData->Icon : nullptr);
        bubble->SetTarget(player ? &player->GetTransform() : nullptr, true);
    }
    // Elements may land after this pickup is destroyed, so the callback holds a reference it can
    // test instead of a bare this.
    engine::Ref<ADMoneyBehaviour> self(this);
    // Integer division drops the remainder, so the shares can add up to less than _amount; they
    // only drive the bubble's count and the claim timing.
    const int share = _amount / ELEMENT_COUNT;
    for (int i = 0; i < ELEMENT_COUNT; ++i) {
        MoneyBehaviour* money = _currencyData ? _currencyData->GetPooledObject() : nullptr;
        engine::Object* target = GameManager::PlayerObject();
        if (money && target) {
            money->Initialize(share);
            engine::Transform& t = money->GetTransform();
            t.SetPosition(GetTransform().Position());
            t.SetLocalScale(engine::Vec3(1));
            money->Picking(&target->GetTransform(), [self](int amount) {
                if (ADMoneyBehaviour* pickup = self.Get()) pickup->PickMoney(amount);
            });
        } else {
            PickMoney(share); // nothing can fly: the share still arrives
        }
        co_await engine::NextFrame();
    }
    // Only the model disappears here; the object stays active until ClaimMoney hides it.
    if (engine::Object* model = Model()) model->SetActive(false);
}

void ADMoneyBehaviour::PickMoney(int amount) {
    MoneyPickup::Arrive(amount, _pickingAmount, _pickingTimer, _bubbleMoney.Get());
}

void ADMoneyBehaviour::OnFrame() {
    if (MoneyPickup::IsDue(_pickingAmount, _pickingTimer)) ClaimMoney();
}

void ADMoneyBehaviour::ClaimMoney() {
    // Shows the full amount in place of the sum of shares, matching what is credited next.
    if (IMoneyBubble* bubble = IItemBubbles::As<IMoneyBubble>(_bubbleMoney.Get()))
        bubble->SetPickingAmount(_amount);
    if (UserCurrency* currency = UserDataManager::Currency())
        currency->Add(CURRENCY_TYPE::MONEY, _amount, MoneyFlow::Reward);
    if (GuideManager* guide = GameManager::Guide()) guide->Progress(QUEST_TYPE::INCOME, 10000, _amount);
    // With the sum at zero IsDue stays false, so the claim does not repeat on the next frame.
    _pickingAmount = 0;
    if (IMoneyBubble* bubble = IItemBubbles::As<IMoneyBubble>(_bubbleMoney.Get())) bubble->Close();
    if (ADItemManager* manager = GameManager::ADItem()) manager->OnClaimMoneyAD();
    // Must be cleared before Hide, which returns at once while it is set.
    _rewarding = false;
    Hide();
}

void ADMoneyBehaviour::OnDestroyed() {
    ADPickupBase::OnDestroyed();
    // The bubble is a separate object, so it has to be destroyed along with the pickup.
    if (engine::Component* bubble = _bubbleMoney.Get()) GetWorld().Destroy(bubble->GetObject());
}

} // namespace game
