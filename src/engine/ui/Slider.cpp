/*
 * Keeps a number within a range and mirrors it onto the anchors of a fill and a handle rectangle.
 * The range and whole-number setters store their change, then run the current value through Set,
 * which clamps, redraws and emits if the value moved. OnCreated does the same for the initial
 * fields, but without an event.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider);

float Slider::Clamped(float v) const {
    // The bounds may be given in reverse, while std::clamp requires lo <= hi.
    const float lo = std::min(_minValue, _maxValue);
    const float hi = std::max(_minValue, _maxValue);
    v = std::clamp(v, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    if (v != v) return; // NaN changes nothing
    const float next = Clamped(v);
    if (next == _value) {
        // The range may have changed though the value did not: value 5 with the maximum going from
        // 10 to 20 drops the fill from 0.5 to 0.25.
        UpdateVisuals();
        return;
    }
    _value = next;
    UpdateVisuals();
    if (notify) onValueChanged.EmitContained("UI event listener failed", _value);
}

void Slider::SetMinValue(float v) {
    if (v != v || v == _minValue) return;
    _minValue = v;
    Set(_value, true);
}

void Slider::SetMaxValue(float v) {
    if (v != v || v == _maxValue) return;
    _maxValue = v;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool v) {
    if (v == _wholeNumbers) return;
    _wholeNumbers = v;
    if (v) {
        _minValue = std::round(_minValue);
        _maxValue = std::round(_maxValue);
    }
    Set(_value, true);
}

float Slider::NormalizedValue() const {
    if (_maxValue == _minValue) return 0;
    // Holds for a reversed range too: value 4 between 10 and 0 gives -6 / -10 = 0.6.
    return math::Clamp01((_value - _minValue) / (_maxValue - _minValue));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(_minValue + (_maxValue - _minValue) * math::Clamp01(n));
}

void Slider::SetDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
    _fillRect = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    _handleRect = rt;
    UpdateVisuals();
}

void Slider::OnCreated() {
    if (_wholeNumbers) {
        _minValue = std::round(_minValue);
        _maxValue = std::round(_maxValue);
    }
    // Only NaN differs from itself; such a value starts at the minimum.
    _value = _value != _value ? Clamped(_minValue) : Clamped(_value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis =
        (_direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft) ? 0 : 1;
    const bool reversed =
        _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    const float n = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        Vec2 lo = fill->AnchorMin();
        Vec2 hi = fill->AnchorMax();
        // Reversed with n 0.25, the fill spans 0.75 to 1 and the handle sits at 0.75. Anchors on
        // the other axis are kept.
        lo[axis] = reversed ? 1 - n : 0;
        hi[axis] = reversed ? 1 : n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vec2 lo = handle->AnchorMin();
        Vec2 hi = handle->AnchorMax();
        lo[axis] = hi[axis] = reversed ? 1 - n : n;
        handle->SetAnchors(lo, hi);
    }
}

} // namespace engine
