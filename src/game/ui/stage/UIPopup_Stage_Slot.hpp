#pragma once
// One stage of a stage list: its name, and an enter button for an open stage
// or a lock for a closed one. Nothing in the game shows such a list.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/popup/UIPopupBase.hpp"

namespace game {

class StageData;

class UIPopup_Stage_Slot : public UIPopupBase {
public:
    void Open(StageData& stageData);
    void Open() override { UIPopupBase::Open(); }
    void OnClickEnter();

    template <class F> static void Describe(F& f) {
        UIPopupBase::Describe(f);
        f.Field("_txtName", &UIPopup_Stage_Slot::_txtName)
            .Field("_goEnterButton", &UIPopup_Stage_Slot::_goEnterButton)
            .Field("_goLock", &UIPopup_Stage_Slot::_goLock)
            .Field("_spacing", &UIPopup_Stage_Slot::_spacing);
    }

private:
    engine::Ref<engine::Text> _txtName;
    engine::Ref<engine::Object> _goEnterButton;
    engine::Ref<engine::Object> _goLock;
    int _stageId = 0;
    int _spacing = 1400; // not used
};

} // namespace game
