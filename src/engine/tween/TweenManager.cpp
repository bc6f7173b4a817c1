/*
 * Creates tweens and steps them once per frame. OnTweens advances those in _tweens, then moves
 * paused and kept finished ones to _resting, where they are skipped until Play or Restart brings
 * them back through Wake. A resting tween stores its index in _restSlot, so code that moves
 * entries in that list must update it. The Transform makers wrap reads and writes in lambdas,
 * build on To or Punch and set the transform's object as target. Kill and Complete walk a copy of
 * both lists, because completion callbacks may change them.
 */
#include "engine/tween/TweenManager.hpp"

#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

TweenManager::TweenManager(World& world) : _world(world) {}
TweenManager::~TweenManager() {
    for (auto* list : {&_tweens, &_resting})
        for (auto& t : *list) {
            // Callers may hold a TweenPtr longer than the manager lives; with the pointer cleared,
            // a later Play or Restart no longer calls into it.
            t->_manager = nullptr;
            t->_restSlot = -1;
        }
}

TweenManager& TweenManager::Current() {
    return World::Current().Service<TweenManager>();
}

// Null is passed through. A tween paused right after creation still joins the updated list and
// goes to rest at the end of the next update.
TweenPtr TweenManager::Add(TweenPtr tween) {
    if (tween) {
        tween->_manager = this;
        _tweens.push_back(tween);
    }
    return tween;
}

void TweenManager::Wake(Tween* tween) {
    const int slot = tween->_restSlot;
    // The slot is believed only if it really holds this tween; otherwise nothing moves.
    if (slot < 0 || slot >= static_cast<int>(_resting.size()) || _resting[slot].get() != tween) return;
    TweenPtr t = std::move(_resting[slot]);
    // The last entry fills the gap, so waking slot 1 of 5 puts the tween from slot 4 there. If the
    // woken tween is itself last, its entry is already empty and must not be dereferenced.
    if (slot != static_cast<int>(_resting.size()) - 1) {
        _resting[slot] = std::move(_resting.back());
        _resting[slot]->_restSlot = slot;
    }
    _resting.pop_back();
    tween->_restSlot = -1;
    // Appended at the end, so a tween woken during the update pass is first advanced in the next
    // one.
    _tweens.push_back(std::move(t));
}

void TweenManager::Rest(TweenPtr tween) {
    tween->_restSlot = static_cast<int>(_resting.size());
    _resting.push_back(std::move(tween));
    // Resting tweens are not updated, so the ones whose target died are found
    // by a sweep each time the list has doubled.
    if (_resting.size() >= 2 * _restingAfterSweep + 64) SweepResting();
}

void TweenManager::SweepResting() {
    size_t w = 0;
    for (size_t r = 0; r < _resting.size(); ++r) {
        TweenPtr& t = _resting[r];
        // Flagged as killed before it is dropped, so that someone still holding the pointer sees
        // IsActive turn false.
        if (t->IsActive() && !t->TargetAlive()) t->_killed = true;
        if (!t->IsActive()) {
            t->_restSlot = -1;
            continue;
        }
        // Survivors slide down over the dropped entries in their old order, each taking its new
        // index as its slot.
        if (w != r) _resting[w] = std::move(t);
        _resting[w]->_restSlot = static_cast<int>(w);
        ++w;
    }
    _resting.resize(w);
    // Sets the next threshold in Rest: with 100 left, the next sweep comes at 264 entries. The
    // constant keeps a short list from being swept at every call.
    _restingAfterSweep = w;
}

// The copies share ownership, so each tween stays alive while callbacks alter the real lists.
std::vector<TweenPtr> TweenManager::Snapshot() const {
    std::vector<TweenPtr> all;
    all.reserve(_tweens.size() + _resting.size());
    all.insert(all.end(), _tweens.begin(), _tweens.end());
    all.insert(all.end(), _resting.begin(), _resting.end());
    return all;
}

TweenPtr TweenManager::Number(float from, float to, float duration, std::function<void(float)> onValue) {
    // There is no object to read from, so getter and setter share this float, which lives as long
    // as the tween's functions do.
    auto value = std::make_shared<float>(from);
    auto t = To<float>([value] { return *value; },
                       [value, onValue = std::move(onValue)](const float& v) {
                           *value = v;
                           if (onValue) onValue(v);
                       },
                       to, duration);
    // To leaves the start unknown; giving it here makes the tween begin at `from` without asking
    // the getter.
    t->ChangeStartValue(from);
    return t;
}

TweenPtr TweenManager::NumberInt(int from, int to, float duration, std::function<void(int)> onValue) {
    return Number(static_cast<float>(from), static_cast<float>(to), duration,
                  [onValue = std::move(onValue)](float v) {
                      // Blending is done in float and only the result is rounded, halves away from
                      // zero, so 2.6 arrives as 3. The same whole number can be handed over at
                      // several updates in a row.
                      if (onValue) onValue(static_cast<int>(std::lround(v)));
                  });
}

TweenPtr TweenManager::Move(Transform& t, const Vec3& worldEnd, float duration) {
    // The lambdas hold a bare pointer. The target set below makes the tween die with the object
    // before they are called again; the other transform makers rely on the same.
    Transform* tr = &t;
    auto tween = To<Vec3>([tr] { return tr->Position(); }, [tr](const Vec3& v) { tr->SetPosition(v); },
                          worldEnd, duration);
    tween->SetTarget(t.GetObject());
    return tween;
}

TweenPtr TweenManager::LocalMove(Transform& t, const Vec3& end, float duration) {
    Transform* tr = &t;
    auto tween = To<Vec3>([tr] { return tr->LocalPosition(); },
                          [tr](const Vec3& v) { tr->SetLocalPosition(v); }, end, duration);
    tween->SetTarget(t.GetObject());
    return tween;
}

TweenPtr TweenManager::LocalMoveY(Transform& t, float endY, float duration) {
    Transform* tr = &t;
    auto tween = To<float>([tr] { return tr->LocalPosition().y; },
                           [tr](const float& y) {
                               // The position is read afresh at each write, so changes made to x
                               // and z meanwhile are kept.
                               Vec3 p = tr->LocalPosition();
                               p.y = y;
                               tr->SetLocalPosition(p);
                           },
                           endY, duration);
    tween->SetTarget(t.GetObject());
    return tween;
}

TweenPtr TweenManager::Scale(Transform& t, const Vec3& end, float duration) {
    Transform* tr = &t;
    auto tween = To<Vec3>([tr] { return tr->LocalScale(); }, [tr](const Vec3& v) { tr->SetLocalScale(v); },
                          end, duration);
    tween->SetTarget(t.GetObject());
    return tween;
}

TweenPtr TweenManager::Scale(Transform& t, float end, float duration) {
    return Scale(t, Vec3(end), duration);
}

TweenPtr TweenManager::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    Transform* tr = &t;
    // The scale is read when the punch first plays and is its base on every restart. With base 1,
    // punch 0.1, vibrato 10 and linear easing, a quarter of the way gives 1.075.
    auto tween = Punch<Vec3>([tr] { return tr->LocalScale(); }, [tr](const Vec3& v) { tr->SetLocalScale(v); },
                             punch, duration, vibrato, elasticity);
    tween->SetTarget(t.GetObject());
    return tween;
}

TweenPtr TweenManager::Rotate(Transform& t, const Vec3& eulerEnd, float duration) {
    Transform* tr = &t;
    // The angles become one orientation, so a full turn of 360 degrees is no turn at all here;
    // LocalRotateEuler blends the numbers instead.
    auto tween = To<Quat>([tr] { return tr->Rotation(); }, [tr](const Quat& q) { tr->SetRotation(q); },
                          math::Euler(eulerEnd), duration);
    tween->SetTarget(t.GetObject());
    return tween;
}

TweenPtr TweenManager::LocalRotate(Transform& t, const Vec3& eulerEnd, float duration) {
    Transform* tr = &t;
    auto tween = To<Quat>([tr] { return tr->LocalRotation(); },
                          [tr](const Quat& q) { tr->SetLocalRotation(q); }, math::Euler(eulerEnd), duration);
    tween->SetTarget(t.GetObject());
    return tween;
}

TweenPtr TweenManager::LocalRotateEuler(Transform& t, const Vec3& eulerEnd, float duration) {
    Transform* tr = &t;
    // The start is whatever angles the transform reports at first play, and each axis is blended
    // from there on its own.
    auto tween = To<Vec3>([tr] { return tr->LocalEulerAngles(); },
                          [tr](const Vec3& e) { tr->SetLocalEulerAngles(e); }, eulerEnd, duration);
    tween->SetTarget(t.GetObject());
    return tween;
}

int TweenManager::Kill(const Object* target, bool complete) {
    // Tweens without a target return null from Target(), so a null argument would otherwise match
    // all of them.
    if (!target) return 0;
    int n = 0;
    // Completion callbacks may add, wake or rest tweens; only those present now are visited.
    for (const TweenPtr& t : Snapshot()) {
        // Checked at each step, since a callback run for an earlier tween may have killed this
        // one. Kept completed tweens count too.
        if (t->IsActive() && t->Target() == target) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::Complete(const Object* target) {
    if (!target) return 0;
    int n = 0;
    for (const TweenPtr& t : Snapshot()) {
        // Paused tweens are completed as well, while those already complete are neither run again
        // nor counted.
        if (t->IsActive() && !t->IsComplete() && t->Target() == target) {
            t->Complete();
            ++n;
        }
    }
    return n;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    // Resting tweens need no look, as they are paused or complete. One still waiting out its delay
    // counts as tweening.
    for (const auto& t : _tweens)
        if (t->IsPlaying() && t->Target() == target) return true;
    return false;
}

void TweenManager::KillAll() {
    // Only flagged here: the update sweeps them, also when called from a callback.
    for (size_t i = 0; i < _tweens.size(); ++i)
        _tweens[i]->Kill();
    // These stay in the list until the next sweep, but once killed they can no longer be woken.
    for (size_t i = 0; i < _resting.size(); ++i)
        _resting[i]->Kill();
}

size_t TweenManager::Count() const {
    size_t n = 0;
    for (auto* list : {&_tweens, &_resting})
        for (const auto& t : *list)
            if (t->IsActive() && t->TargetAlive()) ++n;
    return n;
}

void TweenManager::OnTweens() {
    const TimeState& time = _world.GetTime();
    const double scaled = time.deltaTime;
    const double real = time.unscaledDeltaTime;
    // Tweens made during this update start with the next one.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count && i < _tweens.size(); ++i) {
        // A copy, not a reference: callbacks may add tweens and make the vector reallocate during
        // Advance.
        TweenPtr t = _tweens[i];
        t->Advance(t->IsRealTime() ? real : scaled);
    }
    // Killed tweens leave; paused and kept completed ones rest until they play again.
    size_t w = 0;
    for (size_t r = 0; r < _tweens.size(); ++r) {
        TweenPtr& t = _tweens[r];
        if (!t->IsActive()) continue;
        // Rest appends to _resting only, so _tweens keeps its size while this loop compacts it.
        if (!t->IsPlaying()) {
            Rest(std::move(t));
            continue;
        }
        if (w != r) _tweens[w] = std::move(t);
        ++w;
    }
    // Cuts off the emptied and killed entries at the tail; a killed tween is freed here unless a
    // caller still holds it.
    _tweens.resize(w);
}

} // namespace engine
