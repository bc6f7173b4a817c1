#pragma once
// The vibrator stand-in: records the requests so tests can read them. Only
// the latest kMaxCalls are kept, so a long session does not grow without end.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/IVibrator.hpp"

namespace platform {

class SimulatedVibrator final : public IVibrator {
public:
    struct Call {
        std::string kind; // "duration", "default", "pattern", "cancel"
        int64_t milliseconds = 0;
        std::vector<int64_t> pattern;
        int repeat = -1;
    };
    static constexpr size_t kMaxCalls = 1000;

    void Vibrate(int64_t milliseconds) override { Record({"duration", milliseconds, {}, -1}); }
    void Vibrate() override { Record({"default", 0, {}, -1}); }
    void Vibrate(const std::vector<int64_t>& pattern, int repeat) override {
        Record({"pattern", 0, pattern, repeat});
    }
    void Cancel() override { Record({"cancel", 0, {}, -1}); }

    const std::vector<Call>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

private:
    void Record(Call call) {
        if (_calls.size() >= kMaxCalls) _calls.erase(_calls.begin(), _calls.begin() + kMaxCalls / 2);
        _calls.push_back(std::move(call));
    }
    std::vector<Call> _calls;
};

} // namespace platform
