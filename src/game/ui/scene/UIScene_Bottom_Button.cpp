/*
 * Connects the bar's buttons to their popups and camera looks, and ties the bar's visibility to
 * the state of the upgrade building. OnStart binds the clicks and then refreshes; BUILD events
 * refresh again. Looks run as routines on this component and share _isLooking with it, which
 * OnDeactivate uses to undo an interrupted one.
 */
#include "game/ui/scene/UIScene_Bottom_Button.hpp"

#include "game/system/InputManager.hpp"
#include "game/ui/option/UIPopup_Option.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "game/ui/scene/UISceneCameraLook.hpp"
#include "game/ui/shop/UIPopup_Shop.hpp"
#include "game/ui/upgrade/UIPopup_Upgrade.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/UpgradeBuilding.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterBuilding.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIScene_Bottom_Button);

// Null when there is no building manager, no Upgrade building, or one of another class.
UpgradeBuilding* UIScene_Bottom_Button::StageUpgradeBuilding() {
    BuildingManager* buildings = GameManager::Building();
    return buildings ? dynamic_cast<UpgradeBuilding*>(buildings->GetBuilding(BUILDING_TYPE::Upgrade))
                     : nullptr;
}

void UIScene_Bottom_Button::OnStart() {
    // Must precede Refresh, which may hide the object at once; the listener has to survive that
    // for a later BUILD to show the bar again.
    RemoveListenerOnDisable = false;
    if (engine::Button* b = _btnUpgrade.Get())
        _upgradeClick = b->onClick.Connect([this] { OnClickUpgrade(); });
    if (engine::Button* b = _btnShop.Get()) _shopClick = b->onClick.Connect([this] { OnClickShop(); });
    if (engine::Button* b = _btnOption.Get()) _optionClick = b->onClick.Connect([this] { OnClickOption(); });
    if (engine::Button* b = _btnCustomer.Get())
        _customerClick = b->onClick.Connect([this] { OnClickCustomer(); });
    Refresh();
}

void UIScene_Bottom_Button::Refresh() {
    UpgradeBuilding* office = StageUpgradeBuilding();
    // A missing office or missing data counts as closed and hides the bar.
    const BuildingData* data = office ? office->Data() : nullptr;
    GetObject()->SetActive(data && data->IsOpen);
}

void UIScene_Bottom_Button::OnClickUpgrade() {
    UpgradeBuilding* office = StageUpgradeBuilding();
    if (!office) return;
    const BuildingData* data = office->Data();
    if (data && data->IsOpen) {
        if (UIPopup_Upgrade* popup = UIHandler::GetPopup<UIPopup_Upgrade>())
            popup->Open(GameManager::CurrentStageID());
        return;
    }
    // A building that is not open, or has no data, gets a camera look instead of the popup.
    StartRoutine(UISceneCameraLook::WaitForCameraMove(office->GetObject(), _isLooking));
}

void UIScene_Bottom_Button::OnClickShop() {
    if (UIPopup_Shop* shop = UIHandler::GetPopup<UIPopup_Shop>()) shop->Open();
}

void UIScene_Bottom_Button::OnClickOption() {
    if (UIPopup_Option* popup = UIHandler::GetPopup<UIPopup_Option>()) popup->Open();
}

void UIScene_Bottom_Button::OnClickCustomer() {
    // A second look would share the flag and the joystick lock with the first, and whichever ended
    // first would release both.
    if (_isLooking) return;
    BuildingManager* buildings = GameManager::Building();
    auto* stall =
        buildings ? dynamic_cast<CounterBuilding*>(buildings->GetBuilding(BUILDING_TYPE::Stall)) : nullptr;
    if (!stall || !stall->Counter()) return;
    StartRoutine(UISceneCameraLook::WaitForCameraMove(stall->Counter()->GetObject(), _isLooking));
}

void UIScene_Bottom_Button::OnDeactivate() {
    // A look cut short by hiding the bar gives the joystick back.
    if (_isLooking) {
        // Left set, the flag would make OnClickCustomer ignore every press after the bar returns.
        // With no look running, the joystick lock is not touched.
        _isLooking = false;
        if (InputManager* input = GameManager::Input()) input->IsLocked = false;
    }
    EventListenerBehaviour::OnDeactivate();
}

void UIScene_Bottom_Button::OnEventNotify(EVENT_TYPE eventType, const EventMessage&) {
    if (eventType == EVENT_TYPE::BUILD) Refresh();
}

} // namespace game
