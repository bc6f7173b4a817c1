#pragma once
// A state of an FSMController: hooks called when it is registered, entered,
// left and stepped (always with 0.1 s). Every hook is empty here.
namespace engine {
class Collider;
}

namespace game {

class StateBase {
public:
    virtual ~StateBase() = default;
    virtual void OnRegister() {}
    virtual void OnEnter() {}
    virtual void OnExit() {}
    // Contact hooks for the owner's trigger zone; nothing calls them yet.
    virtual void OnContactEnter(engine::Collider& /*other*/) {}
    virtual void OnContactExit(engine::Collider& /*other*/) {}
    virtual void OnUpdate(float /*dt*/) {}
};

// A state that keeps its machine.
template <class T> class StateBehaviour : public StateBase {
public:
    explicit StateBehaviour(T fsmController) : _fsmController(fsmController) {}
    T FsmController() const { return _fsmController; }

protected:
    T _fsmController;
};

} // namespace game
