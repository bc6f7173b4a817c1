#pragma once
// Base of the world-space bubbles that float above objects of the farm: the
// money picked up, the count of a stack, a customer's order, the full sign.
// A bubble sits above a target (3 units up when set, 2.5 up while it follows
// it every frame), pops when told something new and shrinks away when closed.
//
//   bubble->InitializeBubble(&customer->GetTransform(), true);   // attach and pop
//   bubble->Shake();                                             // pop again
//   bubble->Close();                                             // shrink, then detach and hide
//
// The pop (a punch of the scale) and the shrink (to scale 0, ease InBack) are
// built once per bubble, kept after they finish and restarted for every later
// pop or close. The pop always starts from the bubble's resting scale (its
// scale when the pop was first built), so a bubble shrunk by Close shows at
// full size when it pops again. A pop stops a shrink still under way, and a
// close stops a pop, so the last thing the owner asked for is what shows.
//
// Showing a bubble is always its owner's explicit act: set the object active,
// then pop.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Transform;
}

namespace game {

class UIGame_Bubble : public engine::Component {
public:
    static constexpr float SET_HEIGHT = 3.0f;
    static constexpr float FOLLOW_HEIGHT = 2.5f;
    static constexpr float POP_PUNCH = 0.1f;
    static constexpr float POP_DURATION = 0.2f;
    static constexpr float CLOSE_DURATION = 0.5f;

    // Attaches to the target (SetTarget) and pops.
    void InitializeBubble(engine::Transform* target, bool follow);
    // Attaches without popping. With a target the bubble moves 3 units above
    // it; without one it stays where it is and follows nothing.
    void SetTarget(engine::Transform* target, bool follow);
    // Pops again.
    void Shake();
    // Shrinks away, then detaches and hides; nothing when already hidden.
    void Close();

    engine::Transform* FollowTarget() const;
    bool IsOwnerInit() const { return _isOwnerInit; }
    bool IsFollow() const { return _isFollow; }
    const engine::TweenPtr& ActiveTween() const { return _activeTween; }
    const engine::TweenPtr& DeActiveTween() const { return _deActiveTween; }

    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::Object> _followTarget;
    engine::TweenPtr _activeTween;
    engine::TweenPtr _deActiveTween;
    bool _isOwnerInit = false;
    bool _isFollow = false;
};

} // namespace game
