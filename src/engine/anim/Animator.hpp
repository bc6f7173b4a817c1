#pragma once
// A minimal animation controller for headless play: named boolean, integer,
// float and trigger parameters, and layers of named states of which one plays
// at a time. There is no skinning; the renderer may read the current state.
//
//   anim->SetBool(Animator::StringToHash("Running"), true);
//   anim->Play("Idle_A");          // on the first layer that has the state
//
// Document settings: "layers": [["Idle", "Running"], ["Face"]] (state names
// per layer; the first state of a layer plays at start).
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

namespace engine {

class Animator : public Component {
public:
    // A stable identifier of a parameter or state name.
    static int StringToHash(std::string_view name);

    void SetBool(int id, bool value) { _bools[id] = value; }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetInteger(int id, int value) { _ints[id] = value; }
    int GetInteger(int id) const;
    void SetFloat(int id, float value) { _floats[id] = value; }
    float GetFloat(int id) const;
    void SetTrigger(int id) { _triggers[id] = true; }
    // True once after SetTrigger (the state logic consumes it).
    bool ConsumeTrigger(int id);

    int LayerCount() const { return static_cast<int>(_layers.size()); }
    bool HasState(int layer, int stateId) const;
    // Plays the state from `normalizedTime` on `layer`, or on the first layer
    // that has it when `layer` is -1. False when no layer has it.
    bool Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    // The name of the state playing on the layer ("" when none).
    const std::string& CurrentState(int layer = 0) const;
    // Times a state has been started by Play (for tests and tools).
    int PlayCount() const { return _playCount; }
    void AddLayer(std::vector<std::string> states);

    template <class F> static void Describe(F& f) { f.Field("layers", &Animator::_layers); }

    void OnCreated() override;

private:
    std::vector<std::vector<std::string>> _layers;
    std::vector<std::string> _current;
    std::unordered_map<int, bool> _bools;
    std::unordered_map<int, int> _ints;
    std::unordered_map<int, float> _floats;
    std::unordered_map<int, bool> _triggers;
    int _playCount = 0;
};

} // namespace engine
