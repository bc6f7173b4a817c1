#pragma once
// The ad money pickup: placed in the stage, hidden until a purchase pad runs
// short of money and the manager shows the one nearest the farmer. After a
// watched ad ten money elements fly to the farmer; half a second after the
// last one arrives the whole amount is credited once.
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "game/world/play/adpickup/ADPickupBase.hpp"

namespace game {

class CurrencyData;

class ADMoneyBehaviour : public ADPickupBase {
public:
    static constexpr int ELEMENT_COUNT = 10;

    // Shows the pickup with the value rounded up to a multiple of 10.
    void SpawnADItem(float value);
    void Hide();
    void PickMoney(int amount);
    void ClaimMoney();

    int Amount() const { return _amount; }
    static int RoundAmount(float value);

    template <class F> static void Describe(F& f) {
        f.Field("_goModel", &ADMoneyBehaviour::_goModel)
            .Field("_uiADMoney", &ADMoneyBehaviour::_label)
            .Field("_btnWatch", &ADMoneyBehaviour::_btnWatch);
    }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void OnRewarded() override;

private:
    engine::Routine RewardRoutine();

    int _amount = 0;
    CurrencyData* _currencyData = nullptr;
    engine::Ref<engine::Component> _bubbleMoney;
    int _pickingAmount = 0;
    float _pickingTimer = 0;
    bool _rewarding = false;
};

} // namespace game
