#pragma once
// The ad pickups of the stage, kept with the game manager
// (GameManager::ADItem()): the registered buff spawners and money pickups,
// the buff cycle (every AD_BUFF_ITEM_SPAWN_TIME s, or 10 s when nothing could
// be spawned) and the money pickup shown on a shortage, which goes away after
// AD_MONEY_ITEM_SPAWN_TIME s. Before ads are active neither kind appears.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"

namespace game {

class ADItemSpawner;
class ADMoneyBehaviour;

class ADItemManager : public engine::Component {
public:
    static constexpr float RETRY_TIME = 10.0f;

    void Initialize();
    void Clear();
    void Register(ADItemSpawner* spawner);
    void Register(ADMoneyBehaviour* money);
    void SpawnMoneyItem(int remainAmount);
    void SetActiveBuff(float duration) { _buffItemTimer = duration; }
    void OnClaimMoneyAD() { _moneySpawned = false; }

    float BuffItemTimer() const { return _buffItemTimer; }
    float MoneyItemTimer() const { return _moneyItemTimer; }
    bool MoneySpawned() const { return _moneySpawned; }
    ADMoneyBehaviour* ShownMoney() const { return _adMoneyBehaviour.Get(); }
    size_t SpawnerCount() const { return _buffItems.size(); }
    size_t MoneyCount() const { return _moneyBehaviours.size(); }

    template <class F> static void Describe(F&) {}

protected:
    void OnFrame() override;

private:
    void BuffCycle();

    std::vector<engine::Ref<ADItemSpawner>> _buffItems;
    std::vector<engine::Ref<ADMoneyBehaviour>> _moneyBehaviours;
    engine::Ref<ADMoneyBehaviour> _adMoneyBehaviour;
    bool _moneySpawned = false;
    float _buffItemTimer = 180;
    float _moneyItemTimer = 0;
};

} // namespace game
