/*
 * Connects the setting rows and the cloud-save button to the option manager, the user data and the
 * backend. OnStart wires the rows and the button, while the texts and the visibility of the cloud
 * part are refreshed by each Open. A change travels from the toggle through the row's callback to
 * the manager's switch. A save click has to pass a countdown that OnFrame lowers.
 */
#include "game/ui/option/UIPopup_Option.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/stage/save/OptionManager.hpp"
#include "platform/backend/BackendServices.hpp"

#ifndef FARMSTAND_VERSION
// Used when the build defines no version; the popup then shows "v0.0.0".
#define FARMSTAND_VERSION "0.0.0"
#endif

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Option);

std::string UIPopup_Option::VersionText() {
    return FARMSTAND_VERSION;
}

void UIPopup_Option::OnStart() {
    // Bound once, on the first opening: each row sets its own flag to the
    // toggle's value; the manager's switch writes the options file.
    OptionManager* options = OptionManager::Instance();
    const Option& option = options->GetOption();
    if (UIPopup_Option_Toggle* row = _toggleBGM.Get())
        row->Initialize(option.BGM, [](bool isOn) {
            OptionManager* manager = OptionManager::Instance();
            // The switch takes no target value, so it is called just when the stored flag differs
            // from isOn; a report of the value already stored changes nothing.
            if (manager->GetOption().BGM != isOn) manager->ToggleBGMOption();
        });
    if (UIPopup_Option_Toggle* row = _toggleSFX.Get())
        row->Initialize(option.SFX, [](bool isOn) {
            OptionManager* manager = OptionManager::Instance();
            if (manager->GetOption().SFX != isOn) manager->ToggleSFXOption();
        });
    if (UIPopup_Option_Toggle* row = _toggleHaptic.Get())
        row->Initialize(option.Haptic, [](bool isOn) {
            OptionManager* manager = OptionManager::Instance();
            if (manager->GetOption().Haptic != isOn) manager->ToggleHapticOption();
        });
    if (engine::Button* save = _btnCloudSave.Get())
        _saveClick = save->onClick.Connect([this] { OnClickSave(); });
}

void UIPopup_Option::Open() {
    UIPopupBase::Open();
    auto& backend = platform::BackendServices::Of(GetWorld()).Backend();
    if (engine::Text* version = _txtVersion.Get()) version->SetText("v" + VersionText());
    if (engine::Text* id = _txtPlayerID.Get()) id->SetText(backend.PlayerId());
    // The login state is read at opening, so a login made while the popup is open shows at the
    // next one.
    if (engine::Object* cloud = _goCloudSave.Get()) cloud->SetActive(backend.IsLoggedIn());
}

void UIPopup_Option::Close() {
    OptionManager::Instance()->SaveOption();
    UIPopupBase::Close();
}

void UIPopup_Option::OnFrame() {
    // The timer keeps falling below 0; any value of 0 or less lets a save through.
    _saveTimer -= GetWorld().GetTime().deltaTime;
}

void UIPopup_Option::OnClickSave() {
    if (_saveTimer > 0) {
        engine::Log::Info("Cloud save: wait a minute between two saves");
        return;
    }
    // The wait starts with the request, whatever comes of the upload: a click 20 s later finds 40
    // left and is turned away.
    _saveTimer = SAVE_COOLDOWN;
    if (UserDataManager* data = UserDataManager::InstanceIfAny()) data->SaveCloud();
}

} // namespace game
