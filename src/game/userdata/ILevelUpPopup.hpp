#pragma once
// The level-up popup, opened with the stars and money a level-up credited;
// the UI implements it and the game's setup installs it (Upward.hpp). By
// default no popup opens.
namespace game {

class ILevelUpPopup {
public:
    virtual ~ILevelUpPopup() = default;
    virtual void OpenLevelUpPopup(int /*star*/, int /*money*/) {}
};

} // namespace game
