/*
 * Keeps a queue of timed calls and runs those that are due. Run first sorts the queue into due and
 * waiting calls and only then runs the due ones, so an action may add or cancel calls without
 * disturbing the loop over the queue.
 */
#include "engine/core/DelayedCalls.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void DelayedCalls::Add(Component* owner, std::function<void()> action, double fireAt, bool realTime) {
    Call d;
    d.owner = owner;
    // A null handle alone could mean no owner or an owner that is gone. The flag tells them apart:
    // the first still runs, the second is dropped.
    d.hasOwner = owner != nullptr;
    d.realTime = realTime;
    d.fireAt = fireAt;
    d.action = std::move(action);
    _calls.push_back(std::move(d));
}

void DelayedCalls::Cancel(const Component* owner) {
    if (_calls.empty()) return;
    _calls.erase(std::remove_if(_calls.begin(), _calls.end(),
                                [owner](const Call& d) { return d.hasOwner && d.owner.Get() == owner; }),
                 _calls.end());
}

void DelayedCalls::Run(const TimeState& time) {
    if (_calls.empty()) return;
    std::vector<Call> due = std::move(_due);
    due.clear();
    auto keep = _calls.begin();
    for (auto it = _calls.begin(); it != _calls.end(); ++it) {
        const double now = it->realTime ? time.unscaledTime : time.time;
        if (it->hasOwner && !it->owner) continue; // its component is gone
        if (now + kTimeEpsilon >= it->fireAt)
            due.push_back(std::move(*it));
        else
            *keep++ = std::move(*it);
    }
    _calls.erase(keep, _calls.end());
    for (auto& d : due) {
        Component* c = d.owner.Get();
        // Checked again, because an earlier action in this same run may have destroyed the owner.
        if (d.hasOwner && !c) continue;
        try {
            d.action();
        } catch (const std::exception& e) {
            _world.ReportHookError(c, "Invoke", e.what());
        }
    }
    due.clear();
    _due = std::move(due);
}

} // namespace engine
