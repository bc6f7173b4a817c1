#pragma once
// The world's tweens, updated once per frame in the tween phase (after the
// routines, before the after-frame hooks). Reach it with
// world.Service<TweenManager>() or TweenManager::Current().
//
//   auto& tweens = engine::TweenManager::Current();
//   tweens.Move(transform, {0, 2, 0}, 0.5f)->SetEase(engine::Ease::OutQuad).OnComplete([] { ... });
//   tweens.PunchScale(transform, {0.1f, 0.1f, 0.1f}, 0.2f, 10, 1)->SetAutoKill(false).Pause();
//   tweens.Number(0.0f, 1.0f, 0.4f, [&](float v) { slider.SetValue(v); })->SetTarget(sliderObject);
//   tweens.To<Color>([&] { return img.color; }, [&](const Color& c) { img.color = c; }, Color::Clear(), 1.0f)
//       ->SetTarget(&img);
//   tweens.Kill(object);   // every tween whose target is that object, without completing them
//
// Transform shortcuts target the transform's object. Generic tweens should be
// given a target (SetTarget) when their setter reaches into an object, so that
// they die with it. UI shortcuts are built on the generic To and Punch.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class Transform;

class TweenManager final : public WorldService {
public:
    explicit TweenManager(World& world);
    ServicePriority Priority() const override { return ServicePriority::Tweens; }
    ~TweenManager() override;
    static TweenManager& Current();

    // ---- generic tweens of float, Vec2, Vec3, Vec4, Color or Quat
    template <class T>
    TweenPtr To(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                float duration);
    // Swings the value away by `punch` and back to where it started, `vibrato`
    // times, the swings past the start scaled by `elasticity` (0..1).
    template <class T>
    TweenPtr Punch(std::function<T()> getter, std::function<void(const T&)> setter, const T& punch,
                   float duration, int vibrato = 10, float elasticity = 1);
    // A number from `from` to `to`, handed to `onValue` at every update.
    TweenPtr Number(float from, float to, float duration, std::function<void(float)> onValue);
    // The same, rounded to whole numbers.
    TweenPtr NumberInt(int from, int to, float duration, std::function<void(int)> onValue);

    // ---- transforms (the target is the transform's object)
    TweenPtr Move(Transform& t, const Vec3& worldEnd, float duration);
    TweenPtr LocalMove(Transform& t, const Vec3& end, float duration);
    TweenPtr LocalMoveY(Transform& t, float endY, float duration);
    TweenPtr Scale(Transform& t, const Vec3& end, float duration);
    TweenPtr Scale(Transform& t, float end, float duration);
    TweenPtr PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                        float elasticity = 1);
    // World or local rotation to the given Euler angles (degrees), the shortest way.
    TweenPtr Rotate(Transform& t, const Vec3& eulerEnd, float duration);
    TweenPtr LocalRotate(Transform& t, const Vec3& eulerEnd, float duration);
    // Local Euler angles moved number by number, so (0, 360, 0) is a full turn.
    TweenPtr LocalRotateEuler(Transform& t, const Vec3& eulerEnd, float duration);

    // Adds a tween made elsewhere.
    TweenPtr Add(TweenPtr tween);

    // ---- stopping by object
    // Kills every tween whose target is `target`; with `complete` they first
    // jump to their end. Returns how many there were.
    int Kill(const Object* target, bool complete = false);
    int Complete(const Object* target);
    bool IsTweening(const Object* target) const;
    void KillAll();
    // Live tweens (kept completed ones included).
    size_t Count() const;

    void OnTweens() override;

private:
    friend class Tween;
    // Moves a resting tween back to the updated list.
    void Wake(Tween* tween);
    void Rest(TweenPtr tween);
    // Drops resting tweens that were killed or whose target is gone.
    void SweepResting();
    // Every live tween, updated or resting, at the moment of the call.
    std::vector<TweenPtr> Snapshot() const;

    World& _world;
    std::vector<TweenPtr> _tweens;  // updated each frame
    std::vector<TweenPtr> _resting; // paused, or kept after completion
    size_t _restingAfterSweep = 0;
};

template <class T>
TweenPtr TweenManager::To(std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                          float duration) {
    static_assert(std::is_constructible_v<TweenValue, T>,
                  "a tween moves float, Vec2, Vec3, Vec4, Color or Quat");
    Tween::Getter g;
    if (getter) g = [getter = std::move(getter)] { return TweenValue(getter()); };
    Tween::Setter s;
    if (setter) s = [setter = std::move(setter)](const TweenValue& v) { setter(std::get<T>(v)); };
    return Add(std::make_shared<Tween>(Tween::Kind::Lerp, std::move(g), std::move(s), TweenValue(end),
                                       TweenValue(end), duration, false));
}

template <class T>
TweenPtr TweenManager::Punch(std::function<T()> getter, std::function<void(const T&)> setter, const T& punch,
                             float duration, int vibrato, float elasticity) {
    static_assert(std::is_constructible_v<TweenValue, T> && !std::is_same_v<T, Quat>,
                  "a punch moves float, Vec2, Vec3, Vec4 or Color");
    Tween::Getter g;
    if (getter) g = [getter = std::move(getter)] { return TweenValue(getter()); };
    Tween::Setter s;
    if (setter) s = [setter = std::move(setter)](const TweenValue& v) { setter(std::get<T>(v)); };
    auto tween = std::make_shared<Tween>(Tween::Kind::Punch, std::move(g), std::move(s), TweenValue(T{}),
                                         TweenValue(punch), duration, false);
    tween->SetPunch(vibrato, elasticity);
    return Add(std::move(tween));
}

} // namespace engine
