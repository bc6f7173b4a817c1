#pragma once
// A label showing a count of seconds left as "{0:N0}s" (whole seconds), as
// the boards' timers do every frame. The text is formatted again only when
// the whole number shown changes, or when something else has set the label
// since; in between, the label keeps exactly the text it would get anyway.
//
//   _timerLabel.Show(_txtTimer.Get(), secondsLeft);
#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace game {

class SecondsLabel {
public:
    void Show(engine::Text* label, float seconds);

private:
    // The whole number (sign included) last shown, and the text that showed it.
    bool _shown = false;
    int64_t _whole = 0;
    bool _negative = false;
    std::string _text;
};

} // namespace game
