#pragma once
// Animation events of a model to callbacks, one per event kind (the first
// registration wins).
#include <functional>
#include <map>

#include "engine/core/Component.hpp"
#include "engine/text/EnumNames.hpp"

namespace game {

enum class AnimationEventType : int { Shoot = 0, Attack = 1, Die = 2, Skill = 3 };
ENGINE_ENUM_NAMES(AnimationEventType, Shoot, Attack, Die, Skill)

class AnimationEventCaller : public engine::Component {
public:
    void AddEventCallback(AnimationEventType key, std::function<void()> callback) {
        if (callback) _actionDict.emplace(key, std::move(callback));
    }
    // Called by the model's animation events.
    void OnEventCall(AnimationEventType key) {
        if (auto it = _actionDict.find(key); it != _actionDict.end()) it->second();
    }

private:
    std::map<AnimationEventType, std::function<void()>> _actionDict;
};

} // namespace game
