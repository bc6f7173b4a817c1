/*
 * Fills one slot from an upgrade record and turns its clicks into purchases. Initialize connects
 * the buttons, stores the record and draws the parts that depend on the stat, then hands over to
 * Refresh, which redraws the value, the price and the choice of button from the record's current
 * state. Both click handlers go through UserUpgrade::TryUpgrade and refresh only when it succeeds;
 * the ad path gets there later, from the ad's callback.
 */
#include "game/ui/upgrade/UIPopup_Upgrade_Slot.hpp"

#include "engine/text/Format.hpp"
#include "engine/ui/Button.hpp"
#include "game/specdata/Localize.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecParameter.hpp"
#include "game/system/AssetHandler.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IAds.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/userdata/ParamExtenstion.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserUpgrade.hpp"
#include "game/world/sites/worker/WorkerBehaviour.hpp"
#include "game/world/sites/worker/WorkerManager.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Upgrade_Slot);

namespace {
bool IsWorkerLevel(PARAMETER_TYPE p) {
    return p == PARAMETER_TYPE::EMPLOYEE_LEVEL_0 || p == PARAMETER_TYPE::EMPLOYEE_LEVEL_1 ||
           p == PARAMETER_TYPE::EMPLOYEE_LEVEL_2;
}
} // namespace

// Reads the level at the moment of the call, so it has to run before the upgrade is applied. An
// upgrade without a spec uses the zero parameter type.
std::string UIPopup_Upgrade_Slot::AdPlacement(const Upgrade& upgrade) {
    const PARAMETER_TYPE p = upgrade.Spec ? upgrade.Spec->parameterType : PARAMETER_TYPE{};
    return engine::Format("UPGRADE_{0}_{1}", p, upgrade.Level);
}

void UIPopup_Upgrade_Slot::Initialize(Upgrade& upgrade) {
    // The buttons are connected on the first call only. Their handlers read _upgrade when clicked,
    // so a later call with another upgrade needs no new connection.
    if (!_isBound) {
        _isBound = true;
        if (UICommon_Button_Cost* cost = _btnCost.Get())
            if (engine::Button* b = cost->Button())
                _upgradeClick = b->onClick.Connect([this] { OnClickUpgrade(); });
        if (engine::Object* ad = _btnAD.Get())
            if (auto* b = ad->GetComponent<engine::Button>())
                _adUpgradeClick = b->onClick.Connect([this] { OnClickADUpgrade(); });
    }
    // Only the address is kept, so the record must stay alive for as long as the slot shows it.
    _upgrade = &upgrade;
    const PARAMETER_TYPE p = upgrade.Spec ? upgrade.Spec->parameterType : PARAMETER_TYPE{};
    if (engine::Image* icon = _imgIcon.Get())
        if (AssetHandler* assets = SystemManager::Asset()) icon->SetSprite(assets->GetParameterSprite(p));
    const SpecParameter* row = SpecDataManager::Instance()->GetParameter(p);
    if (engine::Text* name = _txtName.Get()) name->SetText(row ? Localize::GetString(row->nameKey) : "");
    if (UICommon_Button_Cost* cost = _btnCost.Get()) cost->Initialize(CURRENCY_TYPE::MONEY);
    Refresh();
    // A worker's level upgrade is listed once that worker is at work.
    bool shown = true;
    // Without a manager, a matching worker or an active worker object the slot is hidden. Other
    // upgrades set it active again, so a slot hidden for one upgrade reappears for the next.
    if (IsWorkerLevel(p)) {
        WorkerManager* workers = GameManager::Worker();
        WorkerBehaviour* worker = workers ? workers->GetWorkerByUpgradeID(upgrade.ID) : nullptr;
        shown = worker && worker->GetObject()->ActiveInHierarchy();
    }
    GetObject()->SetActive(shown);
}

bool UIPopup_Upgrade_Slot::IsAdOffered() const {
    if (!_upgrade) return false;
    UserCurrency* wallet = UserDataManager::Currency();
    // A missing wallet counts as too little money. At level 2 with a cost of 100 and 60 in hand
    // the ad is offered; at level 1 it is not.
    const bool enough = wallet && wallet->IsEnough(CURRENCY_TYPE::MONEY, _upgrade->GetCost());
    return _upgrade->Level >= 2 && !_upgrade->IsAdDisable && !enough;
}

void UIPopup_Upgrade_Slot::Refresh() {
    if (!_upgrade) return;
    const Upgrade& upgrade = *_upgrade;
    const PARAMETER_TYPE p = upgrade.Spec ? upgrade.Spec->parameterType : PARAMETER_TYPE{};
    // An upgrade that is not open, or has no level row, shows 0.
    const int value = upgrade.IsOpen && upgrade.SpecLevel ? upgrade.SpecLevel->value : 0;
    if (engine::Text* desc = _txtDesc.Get())
        desc->SetText(Localize::GetStringFormat(
            engine::Format("Desc_{0}", p), ParamExtenstion::GetParameterValue(p, static_cast<float>(value))));
    const int cost = upgrade.GetCost();
    if (UICommon_Button_Cost* button = _btnCost.Get()) {
        button->SetCost(cost);
        // Set after SetCost so that the word replaces the number.
        if (cost <= 0) button->SetText("Free");
    }
    const bool isMax = upgrade.IsMaxLevel();
    const bool ad = IsAdOffered();
    // The max mark wins over the ad, since IsAdOffered doesn't look at the maximum level; one of
    // the three buttons is on at a time.
    if (UICommon_Button_Cost* button = _btnCost.Get()) button->GetObject()->SetActive(!isMax && !ad);
    if (engine::Object* o = _btnAD.Get()) o->SetActive(ad && !isMax);
    if (engine::Object* o = _btnMax.Get()) o->SetActive(isMax);
    // The divisor is a float, so level 3 gives 0.6 and not 0.
    if (engine::Slider* slider = _sliderLevel.Get()) slider->SetValue(upgrade.Level / LEVEL_BAR_STEPS);
}

void UIPopup_Upgrade_Slot::OnClickUpgrade() {
    UserUpgrade* upgrades = UserDataManager::Upgrade();
    if (!_upgrade || !upgrades || !upgrades->TryUpgrade(*_upgrade, false)) return;
    Refresh();
    WorldFeedback::PlaySound("Prize Wheel Spin 2 Reward", 0.5f);
}

void UIPopup_Upgrade_Slot::OnClickADUpgrade() {
    if (!_upgrade) return;
    // The ad ends later, when this slot may be gone or show another upgrade. The callback
    // therefore holds a handle and the id, and looks the upgrade up again.
    engine::Ref<UIPopup_Upgrade_Slot> self = this;
    const int id = _upgrade->ID;
    Upward<IAds>(GetWorld()).ShowRewardedAD([self, id] {
        UserUpgrade* upgrades = UserDataManager::Upgrade();
        Upgrade* upgrade = upgrades ? upgrades->GetUpgrade(id) : nullptr;
        if (!self || !upgrade) return;
        // Sent before TryUpgrade so that the placement carries the level the ad was watched at; it
        // goes out even if the upgrade is then refused.
        Upward<ITelemetry>(self->GetWorld()).SendAdRewarded(AdPlacement(*upgrade));
        if (!upgrades->TryUpgrade(*upgrade, true)) return;
        self->Refresh();
        WorldFeedback::PlaySound("Prize Wheel Spin 2 Reward", 0.5f);
    });
}

} // namespace game
