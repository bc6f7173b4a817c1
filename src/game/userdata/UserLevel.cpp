/*
 * Turns gained experience into levels and pays for them. Exp counts only towards the current
 * level: AddExp raises it, then CheckLevelUp takes off the cost of each level passed and sums the
 * rewards, which reach the owner's currency as one credit per kind. Level is the index of the
 * table row whose cost comes next, so a Level equal to the row count is the maximum.
 */
#include "game/userdata/UserLevel.hpp"

#include <algorithm>
#include <limits>

#include "game/specdata/SpecStarLevel.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/ILevelUpPopup.hpp"
#include "game/userdata/UserDataContainer.hpp"

namespace game {

namespace {
int RowCount() {
    return static_cast<int>(SpecStarLevel::GetList().size());
}
} // namespace

int UserLevel::SoundLevel(const UserLevel&, int level) {
    return SaveCheck::IndexOfRows(level, 0, SpecStarLevel::GetList().size());
}

bool UserLevel::IsMaxLevel() const {
    return Level >= RowCount();
}

float UserLevel::GetNextLevelExp() const {
    // A negative Level is turned away here because it would index before the first row.
    if (IsMaxLevel() || Level < 0) return std::numeric_limits<float>::max();
    return static_cast<float>(SpecStarLevel::GetList()[Level]->cost);
}

void UserLevel::AddExp(float amount) {
    if (!(amount >= 0)) return; // negative, or not a number
    // Held to the largest float: experience never becomes infinite.
    Exp = std::min(Exp + amount, std::numeric_limits<float>::max());
    CheckLevelUp();
    SystemManager::Notify(EVENT_TYPE::LEVEL);
}

void UserLevel::CheckLevelUp() {
    if (IsMaxLevel() || Level < 0) return;
    const auto& rows = SpecStarLevel::GetList();
    // With costs 10, 20 and 50, Level 0 and Exp 35, the rest is 25, then 5, then -45: the loop
    // ends at Level 2 with Exp 5.
    float rest = Exp - static_cast<float>(rows[Level]->cost);
    if (rest < 0) return;
    int64_t stars = 0;
    int64_t money = 0;
    while (rest >= 0) {
        stars += rows[Level]->star;
        money += rows[Level]->money;
        Exp = rest;
        ++Level;
        // Past the last row there is no cost left to read; the surplus stays in Exp.
        if (Level >= static_cast<int>(rows.size())) break;
        rest = Exp - static_cast<float>(rows[Level]->cost);
    }
    _owner->Currency.Add(CURRENCY_TYPE::STAR, stars);
    _owner->Currency.Add(CURRENCY_TYPE::MONEY, money, MoneyFlow::Reward);
    const int starTotal = Currency::Saturate(stars);
    const int moneyTotal = Currency::Saturate(money);
    // The popup opens one second of game time later.
    engine::World& world = engine::World::Current();
    world.AddDelayedCall(
        nullptr,
        [&world, starTotal, moneyTotal] {
            Upward<ILevelUpPopup>(world).OpenLevelUpPopup(starTotal, moneyTotal);
        },
        1.0f, false);
}

} // namespace game
