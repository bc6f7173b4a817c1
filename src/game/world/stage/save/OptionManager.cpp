/*
 * Keeps the option switches in memory and mirrors them to the save store. Creation loads them
 * once, and each toggle flips its switch and writes the whole record back, so no separate save
 * call is needed after a change.
 */
#include "game/world/stage/save/OptionManager.hpp"

#include "game/system/SoundManager.hpp"
#include "game/system/SystemManager.hpp"

#include "engine/core/Registry.hpp"
#include "engine/storage/SaveStore.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(OptionManager);

void OptionManager::OnCreated() {
    // The base class's creation step runs before the settings are loaded.
    SingletonBehaviour::OnCreated();
    LoadOptionSetting();
}

void OptionManager::LoadOptionSetting() {
    auto stored = GetWorld().Service<engine::SaveStore>().GetJson(SaveKey, SaveFile);
    _option = stored ? Option::FromJson(*stored) : Option();
}

void OptionManager::SaveOption() {
    GetWorld().Service<engine::SaveStore>().SetJson(SaveKey, _option.ToJson(), SaveFile);
}

void OptionManager::ToggleBGMOption() {
    _option.BGM = !_option.BGM;
    // Without a system object or sound manager the switch is still flipped and saved; just the
    // volume change is skipped.
    if (SystemManager::InstanceIfAny())
        if (SoundManager* sound = SystemManager::Sound()) sound->SetBGMVolume(_option.BGM);
    SaveOption();
}

void OptionManager::ToggleSFXOption() {
    _option.SFX = !_option.SFX;
    SaveOption();
}

void OptionManager::ToggleHapticOption() {
    _option.Haptic = !_option.Haptic;
    SaveOption();
}

void OptionManager::ToggleSoundOption() {
    _option.Sound = !_option.Sound;
    SaveOption();
}

} // namespace game
