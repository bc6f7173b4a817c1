#pragma once
// The popups that the world's pads and sequences open; the UI implements it
// and the game's setup installs it (Upward.hpp). By default no popup opens.
namespace game {

class IPopupOpener {
public:
    virtual ~IPopupOpener() = default;
    // Opens the upgrade popup for a stage's upgrade group.
    virtual void OpenUpgradePopup(int /*stageId*/) {}
    // Closes the upgrade popup when it is open.
    virtual void CloseUpgradePopup() {}
    // Opens the stage travel popup on a stage (it selects the stage, plays the
    // travel, empties the per-stage registries and loads the stage's scene).
    virtual void OpenStagePopup(int /*stageId*/) {}
};

} // namespace game
