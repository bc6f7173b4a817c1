#pragma once
// One upgrade of the upgrade popup: the stat's icon, name and current value,
// a level bar (level / 5), and one of three buttons: pay the next level in
// money, take it for a rewarded ad (from level 2, while money is short and
// the last level was not an ad one), or the max mark.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/widget/UICommon_Button_Cost.hpp"

namespace game {

class Upgrade;

class UIPopup_Upgrade_Slot : public engine::Component {
public:
    static constexpr float LEVEL_BAR_STEPS = 5;

    void Initialize(Upgrade& upgrade);
    void Refresh();
    void OnClickUpgrade();
    void OnClickADUpgrade();

    Upgrade* GetUpgrade() const { return _upgrade; }
    bool IsAdOffered() const;
    // The placement text of an ad upgrade taken from the upgrade's current
    // level: "UPGRADE_PLAYER_SPEED_2" for player speed taken at level 2.
    static std::string AdPlacement(const Upgrade& upgrade);

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIPopup_Upgrade_Slot::_imgIcon)
            .Field("_txtName", &UIPopup_Upgrade_Slot::_txtName)
            .Field("_txtDesc", &UIPopup_Upgrade_Slot::_txtDesc)
            .Field("_txtValue", &UIPopup_Upgrade_Slot::_txtValue)
            .Field("_btnCost", &UIPopup_Upgrade_Slot::_btnCost)
            .Field("_btnAD", &UIPopup_Upgrade_Slot::_btnAD)
            .Field("_btnMax", &UIPopup_Upgrade_Slot::_btnMax)
            .Field("_sliderLevel", &UIPopup_Upgrade_Slot::_sliderLevel);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtName;
    engine::Ref<engine::Text> _txtDesc;
    engine::Ref<engine::Text> _txtValue;
    engine::Ref<UICommon_Button_Cost> _btnCost;
    engine::Ref<engine::Object> _btnAD;
    engine::Ref<engine::Object> _btnMax;
    engine::Ref<engine::Slider> _sliderLevel;
    Upgrade* _upgrade = nullptr;
    bool _isBound = false;
    // The widgets' listeners; they end with this component.
    engine::Connection _upgradeClick;
    engine::Connection _adUpgradeClick;
};

} // namespace game
