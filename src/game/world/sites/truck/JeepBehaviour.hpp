#pragma once
// The truck of an open truck stop: one drives in every value1 seconds (never
// while another waits) with two to four draws of goods from the customers'
// demand; its driver gets out, the board lists the orders and the farmer
// hands carried goods over in the truck's zone, one per pick interval. Once
// every order is filled the trade receipt shows the deal; its claim flies
// the money to the farmer and the truck drives away. TRADE tells the HUD
// when a truck arrives (true) and leaves (false).
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "game/world/sites/building/InteractBeviour.hpp"
#include "game/world/sites/counter/ItemRequirement.hpp"

namespace game {

class BuildingData;
class IOrderBoard;
class MoneyClaimBehaviour;
class NPCBehaviour;

class JeepBehaviour : public InteractBeviour {
public:
    // The truck's local z on the road: out of sight, and at its stop.
    static constexpr float OUT_Z = -10.0f;
    static constexpr float STOP_Z = -3.5f;
    static constexpr float DRIVE_TIME = 4.0f;

    void Initialize(BuildingData* buildingData);
    void SpawnJeep();
    void CreateRequirements();
    bool TryPickRequire();
    void OnComplete();
    void ExitJeep();

    bool IsJeepWaiting() const { return _isJeepWaiting; }
    // The truck is at its stop and takes goods.
    bool IsServable() const;
    float Timer() const { return _waitTimer; }
    float SpawnTimer() const { return _timer; }
    engine::Object* JeepObject() const { return _goJeep.Get(); }
    // The current orders, in the order their kinds were first drawn.
    const std::vector<ItemRequirement>& Requirements() const { return _itemRequirements; }
    NPCBehaviour* Driver() const { return _npc.Get(); }

    void OnPlayerEnter(PlayerBehaviour* player) override;
    void OnPlayerExit(PlayerBehaviour* player) override;

    template <class F> static void Describe(F& f) {
        f.Field("_goJeep", &JeepBehaviour::_goJeep)
            .Field("_goInteractZone", &JeepBehaviour::_goInteractZone)
            .Field("_uiMultiRequirement", &JeepBehaviour::_uiMultiRequirement)
            .Field("_moneyClaimBehaviour", &JeepBehaviour::_moneyClaimBehaviour)
            .Field("_npc", &JeepBehaviour::_npc)
            .Field("_spawnPos", &JeepBehaviour::_spawnPos)
            .Field("_stopPos", &JeepBehaviour::_stopPos);
    }

    void OnFrame() override;

protected:
    void OnStart() override;

private:
    engine::Routine DeliveryRoutine();
    void OnArrive();
    void SetZone(bool on);
    IOrderBoard* Board() const;

    engine::Ref<engine::Object> _goJeep;
    engine::Ref<engine::Object> _goInteractZone;
    engine::Ref<engine::Object> _uiMultiRequirement;
    engine::Ref<MoneyClaimBehaviour> _moneyClaimBehaviour;
    engine::Ref<NPCBehaviour> _npc;
    engine::Ref<engine::Object> _spawnPos;
    engine::Ref<engine::Object> _stopPos;
    BuildingData* _buildingData = nullptr;
    bool _isJeepWaiting = false;
    bool _isArrived = false;
    bool _isCompleted = false;
    float _timer = 0;
    float _waitTimer = 0;
    std::vector<ItemRequirement> _itemRequirements;
};

} // namespace game
