#include "engine/tween/TweenManager.hpp"

#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

TweenManager::TweenManager(World& world) : _world(world) {}
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() {
    return World::Current().Service<TweenManager>();
}

TweenPtr TweenManager::Add(TweenPtr tween) {
    if (tween) _tweens.push_back(tween);
    return tween;
}

TweenPtr TweenManager::Number(float from, float to, float duration, std::function<void(float)> onValue) {
    auto value = std::make_shared<float>(from);
    auto t = To<float>([value] { return *value; },
                       [value, onValue = std::move(onValue)](const float& v) {
                           *value = v;
                           if (onValue) onValue(v);
                       },
                       to, duration);
    t->ChangeStartValue(from);
    return t;
}

TweenPtr TweenManager::NumberInt(int from, int to, float duration, std::function<void(int)> onValue) {
    return Number(static_cast<float>(from), static_cast<float>(to), duration,
                  [onValue = std::move(onValue)](float v) {
                      if (onValue) onValue(static_cast<int>(std::lround(v)));
                  });
}

TweenPtr TweenManager::Move(Transform& t, const Vec3& worldEnd, float duration) {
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
    auto tween = Punch<Vec3>([tr] { return tr->LocalScale(); }, [tr](const Vec3& v) { tr->SetLocalScale(v); },
                             punch, duration, vibrato, elasticity);
    tween->SetTarget(t.GetObject());
    return tween;
}

TweenPtr TweenManager::Rotate(Transform& t, const Vec3& eulerEnd, float duration) {
    Transform* tr = &t;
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
    auto tween = To<Vec3>([tr] { return tr->LocalEulerAngles(); },
                          [tr](const Vec3& e) { tr->SetLocalEulerAngles(e); }, eulerEnd, duration);
    tween->SetTarget(t.GetObject());
    return tween;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Completion callbacks may add tweens; only those present now are visited.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count && i < _tweens.size(); ++i) {
        TweenPtr t = _tweens[i];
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
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count && i < _tweens.size(); ++i) {
        TweenPtr t = _tweens[i];
        if (t->IsActive() && !t->IsComplete() && t->Target() == target) {
            t->Complete();
            ++n;
        }
    }
    return n;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const auto& t : _tweens)
        if (t->IsPlaying() && t->Target() == target) return true;
    return false;
}

void TweenManager::KillAll() {
    // Only flagged here: the update sweeps them, also when called from a callback.
    for (size_t i = 0; i < _tweens.size(); ++i)
        _tweens[i]->Kill();
}

size_t TweenManager::Count() const {
    size_t n = 0;
    for (const auto& t : _tweens)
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
        TweenPtr t = _tweens[i];
        t->Advance(t->IsRealTime() ? real : scaled);
    }
    std::erase_if(_tweens, [](const TweenPtr& t) { return !t->IsActive(); });
}

} // namespace engine
