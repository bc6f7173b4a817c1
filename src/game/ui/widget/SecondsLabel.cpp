#include "game/ui/widget/SecondsLabel.hpp"

#include <cmath>

#include "engine/text/Format.hpp"
#include "engine/ui/Text.hpp"

namespace game {

void SecondsLabel::Show(engine::Text* label, float seconds) {
    if (!label) return;
    // "N0" rounds the value written to three decimals half up to a whole
    // number. A float times 1000 is exact in a double, and the three-decimal
    // writing rounds it to the nearest thousandth, ties to even, as
    // nearbyint does.
    const double magnitude = std::fabs(static_cast<double>(seconds));
    const bool known = std::isfinite(magnitude) && magnitude < 1e12;
    if (known) {
        const auto thousandths = static_cast<int64_t>(std::nearbyint(magnitude * 1000.0));
        const int64_t whole = (thousandths + 500) / 1000;
        const bool negative = seconds < 0 && whole != 0;
        if (_shown && whole == _whole && negative == _negative && label->GetText() == _text) return;
        _whole = whole;
        _negative = negative;
    }
    _text = engine::Format("{0:N0}s", seconds);
    _shown = known;
    label->SetText(_text);
}

} // namespace game
