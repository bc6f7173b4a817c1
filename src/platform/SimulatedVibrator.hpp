#pragma once
// The vibrator stand-in: records every request so tests can read them.
#include <string>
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
    void Vibrate(int64_t milliseconds) override { _calls.push_back({"duration", milliseconds, {}, -1}); }
    void Vibrate() override { _calls.push_back({"default", 0, {}, -1}); }
    void Vibrate(const std::vector<int64_t>& pattern, int repeat) override {
        _calls.push_back({"pattern", 0, pattern, repeat});
    }
    void Cancel() override { _calls.push_back({"cancel", 0, {}, -1}); }

    const std::vector<Call>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

private:
    std::vector<Call> _calls;
};

} // namespace platform
