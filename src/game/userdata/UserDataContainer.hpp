#pragma once
// The player's whole progress: nine saved parts, the derived parameter table
// and its change callbacks. Stored as one JSON document (UserDataDocument).
// One container exists at a time, owned by UserDataManager; parts reach each
// other through it.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Signal.hpp"

#include "game/userdata/ParameterContainer.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/userdata/UserLevel.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/userdata/UserUpgrade.hpp"

namespace game {

class UserDataContainer {
public:
    UserDataContainer();
    UserDataContainer(const UserDataContainer&) = delete;
    UserDataContainer& operator=(const UserDataContainer&) = delete;

    // The nine parts, in stored order.
    UserCurrency Currency;
    UserBuilding Building;
    UserUpgrade Upgrade;
    UserGuide Guide;
    UserShop Shop;
    UserBuff Buff;
    UserStage Stage;
    UserLevel Level;
    UserTree Tree;
    // Stored; nothing in the game sets it.
    int64_t LastSessionDate = 0;

    // The stored members, in stored order.
    template <class F> static void Fields(F& f) {
        f.Part("Currency", &UserDataContainer::Currency)
            .Part("Building", &UserDataContainer::Building)
            .Part("Upgrade", &UserDataContainer::Upgrade)
            .Part("Guide", &UserDataContainer::Guide)
            .Part("Shop", &UserDataContainer::Shop)
            .Part("Buff", &UserDataContainer::Buff)
            .Part("Stage", &UserDataContainer::Stage)
            .Part("Level", &UserDataContainer::Level)
            .Part("Tree", &UserDataContainer::Tree)
            .Field("LastSessionDate", &UserDataContainer::LastSessionDate, SaveCheck::Time);
    }

    // The final parameter table; not stored.
    ParameterContainer ParamContainer;

    // Initialises the parts in dependency order (currency, building, stage,
    // upgrade, guide, shop, buff, level, tree), attaches the parameter parts
    // and computes the parameter table once.
    void Initialize();
    // Rebuilds the final table (defaults + upgrade sums + tree sums), then
    // raises the change callbacks.
    void CalculateParam();
    // Every parameter part recomputes its sums, then the final table once more.
    void CalculateAll();

    // Raised after every rebuild of the final table.
    engine::Signal<> OnParamChange;
    // A change listener until the returned connection ends; its holder keeps
    // one, so assigning a new one replaces the earlier subscription.
    [[nodiscard]] engine::Connection AddParamChange(std::function<void()> callback) {
        return OnParamChange.Connect(std::move(callback));
    }

    // For a game that has been left (a restart): its buffs stop ticking and
    // every listener is disconnected, while stage objects may still hold its records.
    void Retire();

    const std::vector<UserDataBase*>& Parts() const { return _parts; }

private:
    std::vector<UserDataBase*> _parts;
    std::vector<ParameterDataBase*> _paramParts;
    // Each parameter part's recalculation raises the container's.
    std::vector<engine::Connection> _partCalculations;
};

} // namespace game
