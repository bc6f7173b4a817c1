#pragma once
// What the three ad pickups share: a zone the farmer steps into, a model that
// bobs (to 0.2 and back, 2 s each way) and spins (a turn every 12 s) while
// shown, a label that opens while the farmer is inside, and a watch button
// that asks for a rewarded ad with the pickup's reward. A reward that arrives
// after the pickup is gone (its stage left) does nothing.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "game/world/play/adpickup/IPickupLabel.hpp"
#include "game/world/sites/building/InteractBeviour.hpp"

namespace game {

class ADPickupBase : public InteractBeviour {
public:
    void OnPlayerEnter(PlayerBehaviour* player) override;
    void OnPlayerExit(PlayerBehaviour* player) override;
    // The watch button: a rewarded ad, and the reward once it was watched.
    void OnClickAD();

    engine::Object* Model() const { return _goModel.Get(); }
    IPickupLabel* Label() const { return IPickupLabel::Of(_label.Get()); }
    bool IsShown() const;

protected:
    void OnStart() override;
    void OnDestroyed() override;
    // The pickup's reward, run when the ad was watched to the end.
    virtual void OnRewarded() = 0;
    // Opens or closes the label and the watch button together.
    void SetLabelOpen(bool open);
    void SetZoneEnabled(bool enabled);
    void StartMotion();
    void StopMotion();

    engine::Ref<engine::Object> _goModel;
    engine::Ref<engine::Object> _label;
    engine::Ref<engine::Button> _btnWatch;
    float _restHeight = 0;
    bool _restHeightKept = false;
    engine::TweenPtr _bob, _spin;
    bool _buttonBound = false;
    // The widgets' listeners; they end with this component.
    engine::Connection _watchClick;
};

} // namespace game
