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

    template <class F> static void Fields(F& f) {
        f.Field("Level", &UserLevel::Level, &UserLevel::SoundLevel)
            .Field("Exp", &UserLevel::Exp, SaveCheck::AtLeast{0});
        BaseFields(f);
    }
    // From 0 to the number of star-level rows (the maximum level).
    static int SoundLevel(const UserLevel& part, int level);

    // Adds experience (a negative amount is ignored), levels up, notifies LEVEL.
    void AddExp(float amount);
    void CheckLevelUp();
    // The cost of the current level, or the largest float at the maximum level.
    float GetNextLevelExp() const;
    bool IsMaxLevel() const;
    void OpenLevelUpPopup() {}
};

} // namespace game
