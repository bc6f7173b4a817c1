#pragma once
// What the worker upgrade sequence needs of a worker: the worker implements
// it beside its character base.
namespace game {

class IWorkerTutorialTarget {
public:
    virtual ~IWorkerTutorialTarget() = default;
    // The worker's highlight effect.
    virtual void PlayEffect() = 0;
    // Re-reads the worker's speed and capacity from the parameter table.
    virtual void RefreshParameter() = 0;
};

} // namespace game
