/*
 * Drives a pickup from zone entry to reward: entering opens the label and the watch button, a
 * click asks for an ad, and the ad's callback ends in the derived class's OnRewarded. The click
 * and ad callbacks hold the pickup through a Ref and look it up again when they run. The model's
 * two tweens are kept as members so that a restart or the pickup's end can kill them.
 */
#include "game/world/play/adpickup/ADPickupBase.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IAds.hpp"

namespace game {

IPickupLabel* IPickupLabel::Of(engine::Object* label) {
    if (!label) return nullptr;
    for (const auto& c : label->Components())
        if (auto* l = dynamic_cast<IPickupLabel*>(c.get())) return l;
    return nullptr;
}

void ADPickupBase::OnStart() {
    InteractBeviour::OnStart();
    if (engine::Button* button = _btnWatch.Get(); button && !_buttonBound) {
        _buttonBound = true;
        engine::Ref<ADPickupBase> self(this);
        _watchClick = button->onClick.Connect([self] {
            if (ADPickupBase* pickup = self.Get()) pickup->OnClickAD();
        });
    }
    if (engine::Object* button = _btnWatch ? _btnWatch->GetObject() : nullptr) button->SetActive(false);
}

void ADPickupBase::OnDestroyed() {
    // Both tweens loop without end and move the model's transform, so nothing but a kill stops
    // them.
    StopMotion();
}

bool ADPickupBase::IsShown() const {
    return GetObject()->ActiveSelf();
}

void ADPickupBase::OnPlayerEnter(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerEnter(player);
    SetLabelOpen(true);
}

void ADPickupBase::OnPlayerExit(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerExit(player);
    SetLabelOpen(false);
}

void ADPickupBase::SetLabelOpen(bool open) {
    if (IPickupLabel* label = Label()) {
        if (open)
            label->Open();
        else
            label->Close();
    }
    if (engine::Button* button = _btnWatch.Get()) button->GetObject()->SetActive(open);
}

void ADPickupBase::SetZoneEnabled(bool enabled) {
    if (engine::BoxCollider* box = GetBoxCollider()) box->SetEnabled(enabled);
}

void ADPickupBase::OnClickAD() {
    engine::Ref<ADPickupBase> self(this);
    Upward<IAds>(GetWorld()).ShowRewardedAD([self] {
        // The stage may have been left while the ad ran.
        if (ADPickupBase* pickup = self.Get()) pickup->OnRewarded();
    });
}

void ADPickupBase::StartMotion() {
    engine::Object* model = _goModel.Get();
    if (!model) return;
    engine::Transform& t = model->GetTransform();
    // The height is recorded once, before the first bob. Read again in mid-bob, a model resting at
    // 0 could give 0.1, and each restart would shift its rest position.
    if (!_restHeightKept) {
        _restHeight = t.LocalPosition().y;
        _restHeightKept = true;
    }
    // The old tweens go first, so they can't move the model after it is put back at its rest
    // height.
    StopMotion();
    engine::Vec3 p = t.LocalPosition();
    p.y = _restHeight;
    t.SetLocalPosition(p);
    auto& tweens = engine::TweenManager::Current();
    _bob = tweens.LocalMoveY(t, 0.2f, 2.0f);
    _bob->SetTarget(model).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::Linear);
    _spin = tweens.LocalRotateEuler(t, engine::Vec3(0, 360, 0), 12.0f);
    _spin->SetTarget(model).SetLoops(-1, engine::LoopType::Restart).SetEase(engine::Ease::Linear);
}

void ADPickupBase::StopMotion() {
    if (_bob) _bob->Kill();
    if (_spin) _spin->Kill();
    _bob.reset();
    _spin.reset();
}

} // namespace game
