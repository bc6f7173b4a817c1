#pragma once
// Keeps the player's settings (Option) in the save store's file "Option"
// under the key "Option", loaded when the manager is created and written at
// every change. The music switch also sets the system object's music volume.
#include "game/system/SingletonBehaviour.hpp"
#include "game/world/stage/save/Option.hpp"

namespace game {

class OptionManager : public SingletonBehaviour<OptionManager> {
public:
    static constexpr const char* SaveKey = "Option";
    static constexpr const char* SaveFile = "Option";

    const Option& GetOption() const { return _option; }

    // The stored record, or all switches on when there is none.
    void LoadOptionSetting();
    void SaveOption();
    void ToggleBGMOption();
    void ToggleSFXOption();
    void ToggleHapticOption();
    void ToggleSoundOption();

protected:
    void OnCreated() override;

private:
    Option _option;
};

} // namespace game
