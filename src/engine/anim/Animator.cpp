/*
 * Stores parameters and the current state name of each layer; nothing here advances time or moves
 * between states, so a state changes only through Play or a reset in OnCreated. Parameters and
 * states are both identified by the hash of their name, and each parameter kind has its own map,
 * so one id may be used in several kinds.
 */
#include "engine/anim/Animator.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, folded to a signed int so that ids read like the usual hashes.
    uint32_t h = 2166136261u;
    // Bytes are read as unsigned, so non-ASCII names hash alike on every platform, and the
    // multiplication wraps at 32 bits. An empty name gives -2128831035.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool Animator::GetBool(int id) const {
    auto it = _bools.find(id);
    return it != _bools.end() && it->second;
}

int Animator::GetInteger(int id) const {
    auto it = _ints.find(id);
    return it == _ints.end() ? 0 : it->second;
}

float Animator::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

bool Animator::ConsumeTrigger(int id) {
    auto it = _triggers.find(id);
    if (it == _triggers.end() || !it->second) return false;
    it->second = false;
    return true;
}

// Layers read through Describe bypass AddLayer, so their current states are filled in here.
void Animator::OnCreated() {
    _current.assign(_layers.size(), std::string());
    for (size_t i = 0; i < _layers.size(); ++i)
        if (!_layers[i].empty()) _current[i] = _layers[i].front();
}

void Animator::AddLayer(std::vector<std::string> states) {
    _layers.push_back(std::move(states));
    _current.push_back(_layers.back().empty() ? std::string() : _layers.back().front());
}

bool Animator::HasState(int layer, int stateId) const {
    if (layer < 0 || layer >= LayerCount()) return false;
    for (const auto& s : _layers[static_cast<size_t>(layer)])
        if (StringToHash(s) == stateId) return true;
    return false;
}

// With layers [["Idle"], ["Face"]], playing "Face" on layer -1 picks layer 1. Replaying the
// current state counts as another start.
bool Animator::Play(std::string_view stateName, int layer, float /*normalizedTime*/) {
    const int id = StringToHash(stateName);
    int target = -1;
    if (layer >= 0) {
        if (HasState(layer, id)) target = layer;
    } else {
        for (int i = 0; i < LayerCount() && target < 0; ++i)
            if (HasState(i, id)) target = i;
    }
    if (target < 0) return false;
    if (_current.size() < _layers.size()) _current.resize(_layers.size());
    _current[static_cast<size_t>(target)] = std::string(stateName);
    ++_playCount;
    return true;
}

const std::string& Animator::CurrentState(int layer) const {
    // Static, so the returned reference outlives the call.
    static const std::string empty;
    if (layer < 0 || static_cast<size_t>(layer) >= _current.size()) return empty;
    return _current[static_cast<size_t>(layer)];
}

} // namespace engine
