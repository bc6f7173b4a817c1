#pragma once
// A button: onClick runs when the pointer is pressed and released on it while
// it is interactable (see PointerEvents.hpp for the routing). While pressed it
// shows its press transition: a colour tint of its target graphic, a scale of
// its object, both, or none. A button that is not interactable shows the
// disabled colour (with a colour transition) and ignores presses and clicks.
//
//   { "type": "Button", "transition": "Scale", "pressedScale": 0.95 }
//
//   _close = button->onClick.Connect([this] { Close(); }); // an engine::Connection the listener keeps
#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

enum class ButtonTransition : int { None = 0, ColorTint = 1, Scale = 2, ColorTintAndScale = 3 };
ENGINE_ENUM_NAMES(ButtonTransition, None, ColorTint, Scale, ColorTintAndScale)

class Button : public Selectable,
               public IPointerPressHandler,
               public IPointerReleaseHandler,
               public IPointerClickHandler {
public:
    Signal<> onClick;

    ButtonTransition Transition() const { return _transition; }
    void SetTransition(ButtonTransition t);
    // The graphic that the colour transition tints: this setting, else the
    // object's own graphic.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { _targetGraphic = g; }
    float PressedScale() const { return _pressedScale; }
    void SetPressedScale(float s) { _pressedScale = s; }
    const Color& NormalColor() const { return _normalColor; }
    const Color& PressedColor() const { return _pressedColor; }
    const Color& DisabledColor() const { return _disabledColor; }
    void SetColors(const Color& normal, const Color& pressed, const Color& disabled);
    bool IsPressed() const { return _pressed; }

    void SetInteractable(bool v) override;
    // Runs onClick as a click would: only while interactable.
    void Click();

    void OnPress(const PointerEvent& e) override;
    void OnRelease(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnActivate() override { ApplyState(); }
    void OnDeactivate() override;

    template <class F> static void Describe(F& f) {
        Selectable::Describe(f);
        f.Field("transition", &Button::_transition)
            .Field("targetGraphic", &Button::_targetGraphic)
            .Field("pressedScale", &Button::_pressedScale)
            .Field("normalColor", &Button::_normalColor)
            .Field("pressedColor", &Button::_pressedColor)
            .Field("disabledColor", &Button::_disabledColor);
    }

private:
    bool UsesTint() const {
        return _transition == ButtonTransition::ColorTint ||
               _transition == ButtonTransition::ColorTintAndScale;
    }
    bool UsesScale() const {
        return _transition == ButtonTransition::Scale || _transition == ButtonTransition::ColorTintAndScale;
    }
    void ApplyState();
    void EndPress();

    ButtonTransition _transition = ButtonTransition::ColorTint;
    Ref<Graphic> _targetGraphic;
    float _pressedScale = 0.95f;
    Color _normalColor = Color::White();
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool _pressed = false;
    Vec3 _restScale{1, 1, 1};
};

} // namespace engine
