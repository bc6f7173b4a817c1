#pragma once
// One tween: a value moved from a start to an end over a duration, read and
// written through a getter and a setter. Tweens are made by TweenManager
// (see its header) and held through TweenPtr; every setting returns the tween
// so settings chain:
//
//   auto t = tweens.Scale(tr, 0.0f, 0.5f);
//   t->SetEase(Ease::InBack).SetAutoKill(false).OnComplete([&] { obj->SetActive(false); }).Pause();
//   ...
//   t->Restart();   // a kept tween plays again from its start value
//
// Timing: the delay runs first, then each loop lasts `duration`; a yoyo loop
// plays backwards every second time. Time is the game's scaled frame time,
// or the real frame time with SetRealTime(true). The start value is read from
// the getter when the tween first plays (after its delay) and kept for every
// restart, unless From or ChangeStartValue gave one. The last update sets
// exactly the final value, then OnUpdate, then OnComplete run. A completed
// tween is killed unless SetAutoKill(false) keeps it for Restart. A tween
// whose target object (or component) is destroyed dies quietly, without
// calling its setter or callbacks again. Every call on a killed tween does
// nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Handle.hpp"
#include "engine/math/Math.hpp"
#include "engine/text/EnumNames.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

class Object;
class Component;
class TweenManager;

enum class LoopType : int { Restart = 0, Yoyo = 1 };
ENGINE_ENUM_NAMES(LoopType, Restart, Yoyo)

// The kinds of value a tween moves. Quaternions turn the shortest way.
using TweenValue = std::variant<float, Vec2, Vec3, Vec4, Color, Quat>;

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween {
public:
    using Getter = std::function<TweenValue()>;
    using Setter = std::function<void(const TweenValue&)>;

    // ---- settings
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` plays in all (1 by default); -1 loops without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real (unscaled) frame time instead of the game's scaled time.
    Tween& SetRealTime(bool realTime = true);
    // The object this tween belongs to: found by TweenManager::Kill(object),
    // and the tween dies when it is destroyed.
    Tween& SetTarget(Object* target);
    // The tween also dies when this component is destroyed; its object is the target.
    Tween& SetTarget(Component* target);
    // false: kept after completion, so that Restart plays it again.
    Tween& SetAutoKill(bool autoKill);
    // The end value counts from the start value (end = start + given end; a
    // rotation is turned by it), fixed when the tween first plays.
    Tween& SetRelative(bool relative = true);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // ---- start and end values (a value of another kind than the tween's is refused with an error log)
    // Plays from the given end value to the current value; sets the start at once.
    Tween& From();
    // Plays from `start` to the end value; sets the start at once.
    Tween& From(const TweenValue& start);
    // A new start value, used from the next update and by every restart.
    Tween& ChangeStartValue(const TweenValue& start);
    Tween& ChangeEndValue(const TweenValue& end);

    // ---- control
    Tween& Play();
    Tween& Pause();
    // Back to the start value (when it has played before) and playing again,
    // the delay included unless told otherwise.
    void Restart(bool includeDelay = true);
    // Jumps to the final value and completes (callbacks included), also an endless tween.
    void Complete();
    // Stops for good; with `complete` it first completes.
    void Kill(bool complete = false);

    // ---- state
    bool IsActive() const { return !_killed; }
    bool IsPlaying() const { return !_killed && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    Ease GetEase() const { return _ease; }
    int Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    bool IsRealTime() const { return _realTime; }
    bool IsAutoKill() const { return _autoKill; }
    bool IsRelative() const { return _relative; }
    // Seconds played in the current loop; loops completed so far.
    float Position() const { return static_cast<float>(_position); }
    int64_t CompletedLoops() const { return _completedLoops; }
    Object* Target() const;
    const TweenValue& StartValue() const { return _start; }
    const TweenValue& EndValue() const { return _end; }

    // Used by TweenManager.
    enum class Kind { Lerp, Punch };
    Tween(Kind kind, Getter getter, Setter setter, TweenValue start, TweenValue end, float duration,
          bool startKnown);
    void SetPunch(int vibrato, float elasticity);
    void Advance(double dt);
    bool TargetAlive() const;

private:
    friend class TweenManager;
    void Startup();
    // Tells the manager that a resting tween (paused or kept after completion)
    // plays again.
    void Wake();
    void ApplyEased(float eased);
    void ApplyFinal();
    void Finish();
    bool SameKind(const TweenValue& v, const char* what) const;
    template <class F> bool Call(const char* what, F&& f);
    std::string Describe() const;

    Kind _kind;
    Getter _get;
    Setter _set;
    TweenValue _start;
    TweenValue _end; // for a punch: the punch
    bool _startKnown;
    float _duration;
    float _delay = 0;
    Ease _ease = Ease::Linear;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _realTime = false;
    bool _autoKill = true;
    bool _relative = false;
    int _vibrato = 10;
    float _elasticity = 1;
    Ref<Object> _target;
    Ref<Component> _targetComponent;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;

    double _delayElapsed = 0;
    double _position = 0;
    int64_t _completedLoops = 0;
    bool _started = false;
    bool _playing = true;
    bool _complete = false;
    bool _killed = false;

    // The manager that updates this tween, and where it keeps it while it
    // rests (is paused or complete): resting tweens are not updated.
    TweenManager* _manager = nullptr;
    int _restSlot = -1;
};

} // namespace engine
