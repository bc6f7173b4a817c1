/*
 * Shows the button according to TRADE events and starts a camera look at the truck when pressed.
 * OnStart hides it, so it stays hidden until an event arrives; _isLooking links the press, the
 * look routine and the cleanup in OnDeactivate.
 */
#include "game/ui/scene/UIScene_Button_Trade.hpp"

#include "game/system/InputManager.hpp"
#include "game/ui/scene/UISceneCameraLook.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIScene_Button_Trade);

BuildingBehaviour* UIScene_Button_Trade::StageTruck() {
    BuildingManager* buildings = GameManager::Building();
    return buildings ? buildings->GetBuilding(BUILDING_TYPE::Truck) : nullptr;
}

void UIScene_Button_Trade::OnStart() {
    // Set before the object is hidden below, otherwise the TRADE that should show it could go
    // unheard.
    RemoveListenerOnDisable = false;
    if (engine::Button* b = _button.Get()) _click = b->onClick.Connect([this] { OnClickCustomer(); });
    GetObject()->SetActive(false);
}

void UIScene_Button_Trade::OnClickCustomer() {
    if (_isLooking) return;
    if (BuildingBehaviour* truck = StageTruck())
        StartRoutine(UISceneCameraLook::WaitForCameraMove(truck->GetObject(), _isLooking));
}

void UIScene_Button_Trade::OnDeactivate() {
    if (_isLooking) {
        // Reset here because the stopped routine cannot do it, and OnClickCustomer refuses presses
        // while it is set.
        _isLooking = false;
        if (InputManager* input = GameManager::Input()) input->IsLocked = false;
    }
    EventListenerBehaviour::OnDeactivate();
}

void UIScene_Button_Trade::OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) {
    if (eventType != EVENT_TYPE::TRADE) return;
    _jeepBuilding = StageTruck();
    // A TRADE message without a bool hides the button; without a truck its visibility stays as it
    // was.
    if (_jeepBuilding) GetObject()->SetActive(MessageBool(msg).value_or(false));
}

} // namespace game
