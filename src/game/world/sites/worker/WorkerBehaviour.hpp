#pragma once
// A hired farmhand: made hidden by its worker house, set to work when the
// house opens. It serves the farms of its area by itself (WorkerFSM):
// harvests ripe plants into its crates, carries them to the farm's output
// stack, waits beside the stack for the next crop, and walks home when
// every farm of its area has a full stack. Its speed and capacity come from
// the parameter table and the level of its own upgrade.
#include <memory>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/math/Math.hpp"
#include "game/world/actors/character/NPCBehaviour.hpp"
#include "game/world/sites/farm/WorkerTask.hpp"
#include "game/world/sites/worker/IHouseWorker.hpp"
#include "game/world/sites/worker/WorkerFSM.hpp"

namespace game {

class WorkerBehaviour : public NPCBehaviour, public IHouseWorker {
public:
    TASK_TYPE TaskType = TASK_TYPE::Area1;

    void Initialize(TASK_TYPE taskType) override;
    void ActiveWorker(int upgradeId) override;
    void RefreshParameter() override;
    void PlayEffect() override;

    bool TryFindTask();
    void ReturnToBase();
    void FinishTask();

    const std::shared_ptr<WorkerTask>& Task() const { return _task; }
    int UpgradeID() const { return _upgradeID; }
    bool IsInit() const { return _isInit; }
    const engine::Vec3& BasePosition() const { return _basePosition; }
    WorkerFSM& FSM() { return _fsm; }

    template <class F> static void Describe(F& f) { f.Field("_psHighlight", &WorkerBehaviour::_psHighlight); }

    void OnFrame() override;
    void OnApplicationQuit() override { _isQuit = true; }

protected:
    void OnDestroyed() override;

private:
    using NPCBehaviour::Initialize;

    engine::Ref<engine::Object> _psHighlight;
    WorkerFSM _fsm;
    engine::Vec3 _basePosition{0, 0, 0};
    std::shared_ptr<WorkerTask> _task;
    int _upgradeID = 0;
    bool _isInit = false;
    bool _isQuit = false;
    // The parameter refresh on the player data's changes; it ends with the worker.
    engine::Connection _paramChange;
};

} // namespace game
