/*
 * Runs a single tween from its first update until it is killed. Advance is the per-frame entry: it
 * spends the delay, has Startup fix the start value and a relative end once, counts loops and
 * passes eased progress to ApplyEased, which blends and writes through the setter. The last step
 * goes through Finish, which Complete shares. Getter, setter and callbacks run inside Call, so
 * what they throw is logged and goes no further. Any of them may kill the tween, which only sets
 * _killed, so the flag is read again after they return.
 */
#include "engine/tween/Tween.hpp"

#include "engine/tween/TweenManager.hpp"

#include <cmath>
#include <exception>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"

namespace engine {

namespace {

// Progress outside 0..1 is not clamped, which lets overshooting curves pass the end: from 2 to 4
// at 1.1 gives 4.2.
template <class T> T LerpOf(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
Color LerpOf(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Quat LerpOf(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

template <class T> T PunchOf(const T& base, const T& punch, float c) {
    return base + punch * c;
}
Color PunchOf(const Color& base, const Color& punch, float c) {
    return {base.r + punch.r * c, base.g + punch.g * c, base.b + punch.b * c, base.a + punch.a * c};
}
// ApplyEased visits every alternative of TweenValue, so a rotation needs an overload too; it
// ignores the punch and stays at its base.
Quat PunchOf(const Quat& base, const Quat&, float) {
    return base;
}

template <class T> T AddOf(const T& a, const T& b) {
    return a + b;
}
Color AddOf(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
// The product b * a turns by a first and then by b, so the added rotation is about the outer axes,
// not the already turned ones.
Quat AddOf(const Quat& a, const Quat& b) {
    return glm::normalize(b * a);
}

// A swing that starts and ends at 0: `swings` half-waves whose height falls
// off to 0 at the end; the waves on the far side are scaled by `elasticity`.
float PunchCurve(float t, int swings, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    const float n = static_cast<float>(swings < 1 ? 1 : swings);
    const float phase = t * n;
    // The whole part of the phase picks the half-wave, the fraction the place in it. With 10
    // swings, t = 0.25 gives phase 2.5: wave 2, at its peak, near side, height 0.75. At t = 0.35
    // it is wave 3, on the far side, -0.65 * elasticity.
    const int index = static_cast<int>(phase);
    const float wave = std::sin((phase - static_cast<float>(index)) * 3.14159265358979323846f);
    const float side = (index % 2 == 0) ? 1.0f : -elasticity;
    return wave * side * (1 - t);
}

} // namespace

// A negative or NaN duration becomes 0. When startKnown is false, `start` only supplies the kind
// of value until Startup reads the real one.
Tween::Tween(Kind kind, Getter getter, Setter setter, TweenValue start, TweenValue end, float duration,
             bool startKnown)
    : _kind(kind), _get(std::move(getter)), _set(std::move(setter)), _start(std::move(start)),
      _end(std::move(end)), _startKnown(startKnown), _duration(duration > 0 ? duration : 0) {}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    _delay = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // _loops is never 0 afterwards: it is -1 for endless or at least 1, which the sign tests in
    // Advance and ApplyFinal rely on.
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    _loopType = type;
    return *this;
}
Tween& Tween::SetRealTime(bool realTime) {
    _realTime = realTime;
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    _target = target;
    return *this;
}
Tween& Tween::SetTarget(Component* target) {
    _targetComponent = target;
    _target = target ? target->GetObject() : nullptr;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Ignored once started, because Startup has already fixed the end, and for a punch, whose _end
    // is a swing size and not a destination.
    if (!_started) _relative = relative && _kind == Kind::Lerp;
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}
void Tween::SetPunch(int vibrato, float elasticity) {
    _vibrato = vibrato < 1 ? 1 : vibrato;
    _elasticity = elasticity < 0 ? 0 : (elasticity > 1 ? 1 : elasticity);
}

Object* Tween::Target() const {
    return _target.Get();
}

// WasSet tells a tween that never had a target, which lives on, from one whose target has gone. An
// object already marked destroyed counts as gone even while its handle still resolves.
bool Tween::TargetAlive() const {
    if (_target.WasSet() && (!_target || _target->IsDestroyed())) return false;
    if (_targetComponent.WasSet() && (!_targetComponent || _targetComponent->IsDestroyed())) return false;
    return true;
}

std::string Tween::Describe() const {
    if (Object* o = _target.Get()) return "tween of '" + o->Path() + "'";
    return "tween";
}

template <class F> bool Tween::Call(const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::Error(Describe() + ": " + what + " failed: " + e.what());
    } catch (...) {
        Log::Error(Describe() + ": " + what + " failed");
    }
    return false;
}

// _start and _end must hold the same alternative, since the visits fetch _end by the type found in
// _start and std::get would throw on a mismatch.
bool Tween::SameKind(const TweenValue& v, const char* what) const {
    if (v.index() == _end.index()) return true;
    Log::Error(Describe() + ": " + what + " of another kind of value than the tween's; ignored");
    return false;
}

Tween& Tween::From() {
    if (_killed || _kind != Kind::Lerp || !_get) return *this;
    if (!TargetAlive()) {
        _killed = true;
        return *this;
    }
    TweenValue current;
    if (!Call("reading the value", [&] { current = _get(); })) return *this;
    if (!SameKind(current, "From")) return *this;
    // The given end becomes the start and the value just read becomes the end: with 5 current and
    // 2 given, it plays from 2 to 5.
    _start = _end;
    _end = current;
    _startKnown = true;
    ApplyEased(0);
    return *this;
}

Tween& Tween::From(const TweenValue& start) {
    if (_killed || _kind != Kind::Lerp || !SameKind(start, "From")) return *this;
    if (!TargetAlive()) {
        _killed = true;
        return *this;
    }
    _start = start;
    _startKnown = true;
    // Written now, so the start value already shows while a delay runs.
    ApplyEased(0);
    return *this;
}

Tween& Tween::ChangeStartValue(const TweenValue& start) {
    if (_killed || !SameKind(start, "ChangeStartValue")) return *this;
    _start = start;
    _startKnown = true;
    return *this;
}

Tween& Tween::ChangeEndValue(const TweenValue& end) {
    if (_killed || !SameKind(end, "ChangeEndValue")) return *this;
    _end = end;
    return *this;
}

Tween& Tween::Play() {
    // _complete is left alone, so a finished tween needs Restart to move again; Play only resumes
    // a paused one.
    if (!_killed) _playing = true;
    Wake();
    return *this;
}

void Tween::Wake() {
    if (_restSlot >= 0 && _manager && !_killed) _manager->Wake(this);
}

Tween& Tween::Pause() {
    if (!_killed) _playing = false;
    return *this;
}

void Tween::Startup() {
    // Set before the getter runs, and not cleared by Restart, so the start is read and a relative
    // end added only once: start 3 with a relative 2 ends at 5 on every replay.
    _started = true;
    if (!_startKnown && _get) {
        TweenValue current;
        if (Call("reading the value", [&] { current = _get(); }) && current.index() == _start.index()) {
            _start = current;
            _startKnown = true;
        }
    }
    if (_relative) {
        _end = std::visit(
            [&](const auto& a) -> TweenValue {
                using T = std::decay_t<decltype(a)>;
                return AddOf(a, std::get<T>(_end));
            },
            _start);
    }
}

void Tween::ApplyEased(float eased) {
    if (_killed || !_set) return;
    TweenValue v = std::visit(
        [&](const auto& a) -> TweenValue {
            using T = std::decay_t<decltype(a)>;
            const T& b = std::get<T>(_end);
            // For a punch, progress 0 and 1 both give a curve of 0, so it begins and ends exactly
            // on the start value.
            if (_kind == Kind::Punch) return PunchOf(a, b, PunchCurve(eased, _vibrato, _elasticity));
            // The stored values are returned at both ends because a + (b - a) can miss b by
            // rounding.
            if (eased == 0) return a;
            if (eased == 1) return b;
            return LerpOf(a, b, eased);
        },
        _start);
    // A setter that throws is not called again.
    if (!Call("setting the value", [&] { _set(v); })) _killed = true;
}

void Tween::ApplyFinal() {
    // An even number of yoyo loops ends where it began: 2 loops go out and back, 3 end at the end
    // value.
    const bool backAtStart = _loopType == LoopType::Yoyo && _loops > 0 && _loops % 2 == 0;
    ApplyEased(backAtStart ? 0.0f : 1.0f);
}

void Tween::Finish() {
    ApplyFinal();
    if (_killed) return;
    if (_onUpdate) Call("OnUpdate", _onUpdate);
    if (_killed) return;
    // Set before OnComplete runs, so that a Restart inside the callback can clear it and escape
    // the auto-kill below.
    _complete = true;
    _playing = false;
    if (_onComplete) {
        // The callback may restart or kill this tween.
        auto callback = _onComplete;
        // A copy is called, because the callback may replace _onComplete while it is still
        // running.
        Call("OnComplete", callback);
    }
    if (_complete && _autoKill) _killed = true;
}

void Tween::Advance(double dt) {
    if (_killed) return;
    if (!TargetAlive()) {
        _killed = true;
        return;
    }
    if (!_playing || _complete) return;
    // Written this way round so that NaN becomes 0 as well as negative steps.
    if (!(dt > 0)) dt = 0;
    if (_delayElapsed < _delay) {
        _delayElapsed += dt;
        if (_delayElapsed < _delay) return;
        // Time beyond the delay is played at once: delay 0.5, elapsed 0.45 and a step of 0.1 leave
        // 0.05.
        dt = _delayElapsed - _delay;
        _delayElapsed = _delay;
    }
    if (!_started) Startup();
    if (_killed) return;

    _position += dt;
    bool finished = false;
    if (_duration <= 0) {
        // An endless tween without length has no progress to divide out, so it sets its end value
        // at each update and never completes.
        if (_loops < 0) {
            ApplyEased(1);
            if (!_killed && _onUpdate) Call("OnUpdate", _onUpdate);
            return;
        }
        finished = true;
    } else if (_position >= _duration) {
        // One long frame can pass several loops: position 1.2 with duration 0.5 passes 2 and
        // leaves 0.2. If one loop of 3 was already done, the sum reaches 3 and the tween finishes
        // instead.
        const double passed = std::floor(_position / _duration);
        if (_loops > 0 && static_cast<double>(_completedLoops) + passed >= _loops) {
            finished = true;
        } else {
            _completedLoops += static_cast<int64_t>(passed);
            _position -= passed * _duration;
            if (_position < 0) _position = 0;
        }
    }
    if (finished) {
        _completedLoops = _loops;
        _position = _duration;
        Finish();
        return;
    }
    float t = static_cast<float>(_position / _duration);
    // Progress is mirrored before easing, so the way back retraces the same curve.
    if (_loopType == LoopType::Yoyo && _completedLoops % 2 == 1) t = 1 - t;
    ApplyEased(EaseValue(_ease, t));
    if (!_killed && _onUpdate) Call("OnUpdate", _onUpdate);
}

void Tween::Restart(bool includeDelay) {
    if (_killed) return;
    if (!TargetAlive()) {
        _killed = true;
        return;
    }
    _position = 0;
    _completedLoops = 0;
    _delayElapsed = includeDelay ? 0 : _delay;
    _complete = false;
    _playing = true;
    Wake();
    // Before the first play the start value may not have been read yet, so nothing is written.
    if (_started) ApplyEased(0);
}

void Tween::Complete() {
    if (_killed || _complete) return;
    if (!TargetAlive()) {
        _killed = true;
        return;
    }
    // A tween completed before its first update still needs its start value and relative end for
    // the final write.
    if (!_started) Startup();
    if (_killed) return;
    _delayElapsed = _delay;
    _completedLoops = _loops > 0 ? _loops : _completedLoops;
    _position = _duration;
    Finish();
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    if (complete) Complete();
    // Set even after completing, so a Restart from OnComplete cannot keep the tween alive.
    _killed = true;
}

} // namespace engine
