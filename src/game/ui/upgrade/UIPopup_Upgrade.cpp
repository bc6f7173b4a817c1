/*
 * Fills a fixed set of slots with the upgrades of one group. Both ways of opening refresh before
 * the base class opens the popup, and an UPGRADE event runs the same refresh.
 */
#include "game/ui/upgrade/UIPopup_Upgrade.hpp"

#include "engine/core/Object.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserUpgrade.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Upgrade);

void UIPopup_Upgrade::Open(int groupID) {
    // Stored first because Refresh reads the group from the field.
    _groupID = groupID;
    Refresh();
    UIPopupBase::Open();
}

void UIPopup_Upgrade::Open() {
    Refresh();
    UIPopupBase::Open();
}

void UIPopup_Upgrade::Refresh() {
    // The group is looked up again each time, so a reloaded save never leaves
    // the popup holding records of the old one.
    UserUpgrade* upgrades = UserDataManager::Upgrade();
    // Group 0 stands for no group and, like missing user data, gives an empty list, which hides
    // the slots.
    _upgrades = upgrades && _groupID ? upgrades->GetUpgradeGroup(_groupID) : std::vector<Upgrade*>();
    size_t i = 0;
    for (; i < _upgrades.size() && i < _slots.size(); ++i)
        if (UIPopup_Upgrade_Slot* slot = _slots[i].Get(); slot && _upgrades[i])
            slot->Initialize(*_upgrades[i]);
    // Carries on from where the filling stopped: with 3 upgrades and 5 slots, slots 3 and 4 are
    // hidden.
    for (; i < _slots.size(); ++i)
        if (UIPopup_Upgrade_Slot* slot = _slots[i].Get()) slot->GetObject()->SetActive(false);
}

UIPopup_Upgrade_Slot* UIPopup_Upgrade::SlotOf(int upgradeId) const {
    for (const auto& slot : _slots)
        if (UIPopup_Upgrade_Slot* s = slot.Get(); s && s->GetUpgrade() && s->GetUpgrade()->ID == upgradeId)
            return s;
    return nullptr;
}

void UIPopup_Upgrade::OnEventNotify(EVENT_TYPE eventType, const EventMessage&) {
    if (eventType == EVENT_TYPE::UPGRADE) Refresh();
}

} // namespace game
