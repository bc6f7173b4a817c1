#pragma once
// A finite-state machine for characters that decide at a slow, steady pace.
// States are registered under the values of an enumeration; the current state
// gets one OnUpdate(0.1) whenever a tenth of a second of game time has run
// down, never more than once per frame (the rest of a frame's time is
// dropped). The owner calls OnFrame every frame.
//
//   class CustomerFSM : public FSMController<CustomerBehaviour, CustomerFSM::State> {
//   protected:
//       void RegisterStates() override {
//           Register(std::make_unique<WaitingState>(this), State::Waiting);
//           ...
//       }
//   };
//   fsm.Initialize(customer, CustomerFSM::State::Waiting);   // enters Waiting
//   fsm.OnFrame();                                           // every frame
#include <map>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/text/Format.hpp"
#include "game/system/StateBase.hpp"

namespace game {

template <class K, class T> class FSMController {
public:
    static constexpr float UPDATE_STEP = 0.1f;

    virtual ~FSMController() = default;

    // Once: registers the states and enters `state`. Later calls change nothing.
    void Initialize(K* owner, T state) {
        if (_isInitialized) return;
        _owner = owner;
        if (!_cacheStates) _cacheStates = std::make_unique<std::map<T, std::unique_ptr<StateBase>>>();
        RegisterStates();
        StateBase* first = Find(state);
        if (!first) {
            engine::Log::Error(engine::Format("[FSMController] No state registered under {0}", state));
        } else {
            _currentState = first;
            first->OnEnter();
        }
        _isInitialized = true;
    }

    // Leaves the current state and enters the one under `key`; nothing when
    // it is already current or when no state is registered under it.
    void ChangeState(T key) {
        StateBase* next = Find(key);
        if (!next) {
            engine::Log::Error(engine::Format("[FSMController] No state registered under {0}", key));
            return;
        }
        if (next == _currentState) return;
        if (_currentState) _currentState->OnExit();
        _currentState = next;
        next->OnEnter();
    }

    void OnFrame() {
        if (!_isInitialized) return;
        _actionTimer -= engine::Time::DeltaTime();
        if (_actionTimer < 0) {
            if (_currentState) _currentState->OnUpdate(UPDATE_STEP);
            _actionTimer = UPDATE_STEP;
        }
    }

    StateBase* CurrentState() const { return _currentState; }
    K* Owner() const { return _owner; }
    bool IsInitialized() const { return _isInitialized; }
    // The state registered under `key`, or nothing.
    StateBase* Find(T key) const {
        if (!_cacheStates) return nullptr;
        auto it = _cacheStates->find(key);
        return it == _cacheStates->end() ? nullptr : it->second.get();
    }

protected:
    virtual void RegisterStates() = 0;

    // The first registration of a key wins; a second state is discarded.
    void Register(std::unique_ptr<StateBase> state, T key) {
        if (!state) return;
        if (!_cacheStates) _cacheStates = std::make_unique<std::map<T, std::unique_ptr<StateBase>>>();
        if (_cacheStates->count(key)) return;
        StateBase* raw = state.get();
        _cacheStates->emplace(key, std::move(state));
        raw->OnRegister();
    }

private:
    std::unique_ptr<std::map<T, std::unique_ptr<StateBase>>> _cacheStates;
    StateBase* _currentState = nullptr;
    K* _owner = nullptr;
    bool _isInitialized = false;
    float _actionTimer = 0;
};

} // namespace game
