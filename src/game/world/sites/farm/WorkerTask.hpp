#pragma once
// Jobs that hired workers take: each farm registers one FarmTask with the
// worker registry. A worker serves only the tasks of its own area.
#include <memory>

#include "engine/core/Handle.hpp"
#include "engine/text/EnumNames.hpp"

namespace game {

class Farm;

enum class TASK_TYPE : int { Area1 = 0, Area2 = 1, Area3 = 2 };
ENGINE_ENUM_NAMES(TASK_TYPE, Area1, Area2, Area3)

class WorkerTask {
public:
    explicit WorkerTask(TASK_TYPE taskType) : TaskType(taskType) {}
    virtual ~WorkerTask() = default;

    TASK_TYPE TaskType;
    bool IsProgress = false;

    // A held task offers no work now.
    virtual bool IsHold() const { return false; }
};

class FarmTask : public WorkerTask {
public:
    explicit FarmTask(TASK_TYPE taskType) : WorkerTask(taskType) {}

    Farm* GetFarm() const { return _farm.Get(); }
    void SetFarm(Farm* farm);
    // Held when the farm is gone or its output stack has no room left.
    bool IsHold() const override;

private:
    engine::Ref<Farm> _farm;
};

} // namespace game
