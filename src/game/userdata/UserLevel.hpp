#pragma once
// The player level and the experience towards the next one. Levelling up
// credits the stars and money of every level passed and opens the level-up
// popup one second of game time later.
#include "game/userdata/UserDataBase.hpp"

namespace game {

class UserLevel : public UserDataBase {
public:
    int Level = 0;
    float Exp = 0;

    // Adds experience (a negative amount is ignored), levels up, notifies LEVEL.
    void AddExp(float amount);
    void CheckLevelUp();
    // The cost of the current level, or the largest float at the maximum level.
    float GetNextLevelExp() const;
    bool IsMaxLevel() const;
    void OpenLevelUpPopup() {}
};

} // namespace game
