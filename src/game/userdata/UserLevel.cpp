#include "game/userdata/UserLevel.hpp"

#include <algorithm>
#include <limits>

#include "game/specdata/SpecStarLevel.hpp"
#include "game/userdata/UserDataContainer.hpp"
#include "game/userdata/UserDataHooks.hpp"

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
    if (IsMaxLevel() || Level < 0) return std::numeric_limits<float>::max();
    return static_cast<float>(SpecStarLevel::GetList()[Level]->cost);
}

void UserLevel::AddExp(float amount) {
    if (!(amount >= 0)) return; // negative, or not a number
    // Held to the largest float: experience never becomes infinite.
    Exp = std::min(Exp + amount, std::numeric_limits<float>::max());
    CheckLevelUp();
    UserDataHooks::Current().notify(EVENT_TYPE::LEVEL);
}

void UserLevel::CheckLevelUp() {
    if (IsMaxLevel() || Level < 0) return;
    const auto& rows = SpecStarLevel::GetList();
    float rest = Exp - static_cast<float>(rows[Level]->cost);
    if (rest < 0) return;
    int64_t stars = 0;
    int64_t money = 0;
    while (rest >= 0) {
        stars += rows[Level]->star;
        money += rows[Level]->money;
        Exp = rest;
        ++Level;
        if (Level >= static_cast<int>(rows.size())) break;
        rest = Exp - static_cast<float>(rows[Level]->cost);
    }
    _owner->Currency.Add(CURRENCY_TYPE::STAR, stars);
    _owner->Currency.Add(CURRENCY_TYPE::MONEY, money);
    UserDataHooks& hooks = UserDataHooks::Current();
    const int starTotal = Currency::Saturate(stars);
    const int moneyTotal = Currency::Saturate(money);
    hooks.afterGameSeconds(1.0f, [starTotal, moneyTotal] {
        if (engine::World* world = engine::World::CurrentOrNull())
            UserDataHooks::Of(*world).openLevelUpPopup(starTotal, moneyTotal);
    });
}

} // namespace game
