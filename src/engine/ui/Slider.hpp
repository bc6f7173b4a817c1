#pragma once
// A bar showing a value between minValue and maxValue. The value is always
// kept inside the range (setting the range clamps it again) and, with
// wholeNumbers, rounded to a whole number. The fill rectangle's anchors are
// set to the value's share of the range along the slider's direction (the
// handle, if any, sits at the end of the fill). onValueChanged is called when
// the value actually changes.
//
//   { "type": "Slider", "minValue": 0, "maxValue": 1, "value": 0, "fillRect": "Bar/Fill" }
#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
ENGINE_ENUM_NAMES(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable {
public:
    float Value() const { return _value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    // The value's share of the range, 0..1 (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float n);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection d);
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rt);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rt);

    Signal<float> onValueChanged;

    void OnCreated() override;

    template <class F> static void Describe(F& f) {
        Selectable::Describe(f);
        f.Field("minValue", &Slider::_minValue)
            .Field("maxValue", &Slider::_maxValue)
            .Field("value", &Slider::_value)
            .Field("wholeNumbers", &Slider::_wholeNumbers)
            .Field("direction", &Slider::_direction)
            .Field("fillRect", &Slider::_fillRect)
            .Field("handleRect", &Slider::_handleRect);
    }

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();

    float _minValue = 0;
    float _maxValue = 1;
    float _value = 0;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

} // namespace engine
