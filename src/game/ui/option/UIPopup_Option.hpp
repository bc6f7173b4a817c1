#pragma once
// The options popup: music, sound effects and vibration rows, the version,
// the player's backend id and a cloud-save button that uploads the saved game
// at most once a minute of open-popup game time. Each row sets its own
// setting to the toggle's new value (the options file is written once per
// change); closing the popup writes the file again.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/option/UIPopup_Option_Toggle.hpp"
#include "game/ui/popup/UIPopupBase.hpp"

namespace game {

class UIPopup_Option : public UIPopupBase {
public:
    static constexpr float SAVE_COOLDOWN = 60;

    void Open() override;
    void Close() override;
    void OnClickSave();

    float SaveTimer() const { return _saveTimer; }
    // The application's version text.
    static std::string VersionText();

    void OnStart() override;
    void OnFrame() override;

    template <class F> static void Describe(F& f) {
        UIPopupBase::Describe(f);
        f.Field("_toggleBGM", &UIPopup_Option::_toggleBGM)
            .Field("_toggleSFX", &UIPopup_Option::_toggleSFX)
            .Field("_toggleHaptic", &UIPopup_Option::_toggleHaptic)
            .Field("_goCloudSave", &UIPopup_Option::_goCloudSave)
            .Field("_btnCloudSave", &UIPopup_Option::_btnCloudSave)
            .Field("_txtVersion", &UIPopup_Option::_txtVersion)
            .Field("_txtPlayerID", &UIPopup_Option::_txtPlayerID);
    }

private:
    engine::Ref<UIPopup_Option_Toggle> _toggleBGM;
    engine::Ref<UIPopup_Option_Toggle> _toggleSFX;
    engine::Ref<UIPopup_Option_Toggle> _toggleHaptic;
    engine::Ref<engine::Object> _goCloudSave;
    engine::Ref<engine::Button> _btnCloudSave;
    engine::Ref<engine::Text> _txtVersion;
    engine::Ref<engine::Text> _txtPlayerID;
    float _saveTimer = 0;
    // The widgets' listeners; they end with this component.
    engine::Connection _saveClick;
};

} // namespace game
