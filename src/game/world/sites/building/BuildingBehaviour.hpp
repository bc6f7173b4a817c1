#pragma once
// Base of every building of a stage. The building ties its object to its
// saved record (BuildingData) by its table id, registers with the stage's
// BuildingManager, offers its purchase pad while the next build step is
// unlocked, shows its closed or open look and runs the open building's own
// activation (ActiveBuilding).
//
// Lifecycle: created when the stage's StageBuildingHelper switches it on
// (reads its record, registers, stays on the event bus while switched off);
// on its first frame Initialize, RefreshBuildState and TryActiveBuilding.
// A paid pad calls OnPurchaseCompleted, which builds the record and starts
// the build sequence (OnBuild); the sequence calls CompleteBuild at its
// reveal, which re-arms the pad, shows the open look, activates the
// building and raises BUILD, so buildings whose condition names this one
// unlock.
#include <vector>

#include "engine/core/Handle.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/system/EventListenerBehaviour.hpp"
#include "game/world/sites/building/PurchaseArea.hpp"

namespace engine {
class Object;
class Transform;
} // namespace engine

namespace game {

class BuildingData;
class SpecBuilding;
class SpecBuildingLevel;

class BuildingBehaviour : public EventListenerBehaviour {
public:
    // The building's row id in the building table.
    int ID = 0;

    // The saved record, or nothing when the building table has no such id.
    BuildingData* Data() const { return _buildingData; }
    const SpecBuilding* Spec() const;
    // The current level row (the first row while closed).
    const SpecBuildingLevel* SpecLevel() const;
    PurchaseArea* GetPurchaseArea() const { return _purchaseArea.Get(); }

    // GUIDE and BUILD refresh the pad; other events are ignored.
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;
    // The building's own set-up on its first frame (open or closed).
    virtual void Initialize() {}
    // Shows the pad exactly while unlocked and not at the last level.
    void RefreshBuildState();
    // Arms the pad with the next step's price, shows the closed or open look
    // and activates an open building.
    void TryActiveBuilding();
    bool IsUnlock() const;
    // The pad's completion: builds the record, starts the build sequence and
    // hides the pad; nothing when the build is refused.
    void OnPurchaseCompleted();
    void Build() { OnPurchaseCompleted(); }
    // Starts the build sequence (BUILD_ANY in the base).
    virtual void OnBuild();
    // Called by the build sequence at its reveal step.
    void CompleteBuild();
    // The open building's own activation.
    virtual void ActiveBuilding() = 0;
    void ShowBuildObjects(bool isOpen);
    void ShowPreBuild() { ShowBuildObjects(false); }
    void ShowPostBuild() { ShowBuildObjects(true); }
    // Where the guide points for a quest (the pad in the base).
    virtual engine::Transform* GetGuideTarget(QUEST_TYPE questType, int flag);
    // The income value (0 in the base).
    virtual int GetGoldValue() { return 0; }

    template <class F> static void Describe(F& f) {
        EventListenerBehaviour::Describe(f);
        f.Field("ID", &BuildingBehaviour::ID)
            .Field("_purchaseArea", &BuildingBehaviour::_purchaseArea)
            .Field("_preBuildObject", &BuildingBehaviour::_preBuildObject)
            .Field("_postBuildObject", &BuildingBehaviour::_postBuildObject)
            .Field("_psLevelUp", &BuildingBehaviour::_psLevelUp);
    }

protected:
    void OnCreated() override;
    void OnStart() override;

    engine::Ref<PurchaseArea> _purchaseArea;
    std::vector<engine::Ref<engine::Object>> _preBuildObject;
    std::vector<engine::Ref<engine::Object>> _postBuildObject;
    // Optional effect object, played from the start (switched off and on) when a build completes.
    engine::Ref<engine::Object> _psLevelUp;
    BuildingData* _buildingData = nullptr;
};

} // namespace game
