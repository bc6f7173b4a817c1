#pragma once
// The arrow at the farmer's feet that points toward the current quest target;
// the arrow model shows only while the target is farther than about 2.24 units.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"

namespace game {

class PlayerQuestIndicator : public engine::Component {
public:
    // Keeps the target and shows the indicator.
    void StartIndicator(engine::Transform* target);
    void StopIndicator();
    engine::Object* Target() const { return _target.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_goIndicator", &PlayerQuestIndicator::_goIndicator);
    }

    void OnAfterFrame() override;

private:
    engine::Ref<engine::Object> _goIndicator;
    engine::Ref<engine::Object> _target;
};

} // namespace game
