#pragma once
// A countdown that is reloaded by adding its initial time, so an overshoot
// carries over into the next round.
namespace game {

class Timer {
public:
    void InitTime(float time) { _initialTime = time; }
    void ResetTimer() { _timer += _initialTime; }
    void Tick(float tick) { _timer -= tick; }
    bool IsTimeOver() const { return _timer <= 0; }
    float Remaining() const { return _timer; }

private:
    float _initialTime = 0;
    float _timer = 0;
};

} // namespace game
