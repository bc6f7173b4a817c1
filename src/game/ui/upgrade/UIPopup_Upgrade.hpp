#pragma once
// The upgrade popup: the upgrades of one group (the stage's id) as slots, in
// the template's order; upgrades beyond the last slot are not shown. It
// refreshes on UPGRADE while shown, and a plain reopening keeps its group.
//
//   UIHandler::GetPopup<UIPopup_Upgrade>()->Open(GameManager::CurrentStageID());
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "game/ui/popup/UIPopupBase.hpp"
#include "game/ui/upgrade/UIPopup_Upgrade_Slot.hpp"

namespace game {

class Upgrade;

class UIPopup_Upgrade : public UIPopupBase {
public:
    void Open(int groupID);
    void Open() override;
    void Refresh();
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    const std::vector<engine::Ref<UIPopup_Upgrade_Slot>>& Slots() const { return _slots; }
    int GroupID() const { return _groupID; }
    // The slot showing the upgrade, or nothing.
    UIPopup_Upgrade_Slot* SlotOf(int upgradeId) const;

    template <class F> static void Describe(F& f) {
        UIPopupBase::Describe(f);
        f.Field("_slots", &UIPopup_Upgrade::_slots);
    }

private:
    std::vector<engine::Ref<UIPopup_Upgrade_Slot>> _slots;
    std::vector<Upgrade*> _upgrades;
    int _groupID = 0;
};

} // namespace game
