/*
 * Mirrors the contents of a carry module in a row of slots. OnStart binds the player's module,
 * Bind subscribes to its change signal, and each signal makes UpdateSlots rebuild the whole row
 * from the module's dictionary.
 */
#include "game/ui/hud/UIMain_Carry.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "game/ui/widget/UIWidgetHelper.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIMain_Carry_Slot);
ENGINE_REGISTER_COMPONENT(UIMain_Carry);

void UIMain_Carry::OnStart() {
    PlayerBehaviour* player = GameManager::Player();
    Bind(player ? player->GetModule<CarryModule>() : nullptr);
}

// Null is allowed: the panel then follows nothing and the update hides all slots. The explicit
// disconnect matters in that case, as no new connection replaces the old one.
void UIMain_Carry::Bind(CarryModule* carryModule) {
    _carryModule = carryModule;
    _carryChanged.Disconnect();
    if (carryModule) _carryChanged = carryModule->OnCarryingChanged.Connect([this] { UpdateSlots(); });
    UpdateSlots();
}

void UIMain_Carry::UpdateSlots() {
    size_t used = 0;
    if (CarryModule* carry = _carryModule.Get()) {
        for (const auto& [kind, count] : carry->CarryingDictionary()) {
            // Kinds at 0 take no slot, so the shown ones stay packed. With counts 3, 0, 2 and four
            // slots, slots 0 and 1 show 3 and 2, and 2 and 3 are hidden.
            if (count <= 0) continue;
            if (used >= _slots.size()) {
                if (!_overflowLogged) {
                    engine::Log::Warning("UIMain_Carry: more kinds carried than the panel's " +
                                         std::to_string(_slots.size()) + " slots; the rest are not shown");
                    _overflowLogged = true;
                }
                break;
            }
            UIMain_Carry_Slot* slot = _slots[used++].Get();
            if (!slot) continue;
            if (engine::Image* icon = slot->Icon()) icon->SetSprite(UIWidgetHelper::ItemIcon(kind));
            if (engine::Text* amount = slot->AmountText()) amount->SetText(std::to_string(count));
            slot->GetObject()->SetActive(true);
        }
    }
    // Clears what an earlier, longer load left behind; with no module, used is 0 and the loop
    // covers the whole row.
    for (size_t i = used; i < _slots.size(); ++i)
        UIWidgetHelper::Show(_slots[i].Get(), false);
}

} // namespace game
