#pragma once
// Base of every popup. A popup is made once by UIHandler from its template and
// then opened and closed: opening shows it above everything opened before,
// puts it on the back stack and lets it hear the event bus; closing hides it,
// takes it off the stack (when it is on top) and plays the close sound.
//
//   class UIPopup_Shop : public UIPopupBase {
//   public:
//       void Open() override { UIPopupBase::Open(); Refresh(); }
//       template <class F> static void Describe(F& f) { UIPopupBase::Describe(f); ... }
//   };
//   ENGINE_REGISTER_COMPONENT(UIPopup_Shop);     // and data/templates/UIPopup_Shop.json
//
// The template's optional close and background buttons close the popup (the
// background button does not change on press and is scaled to 1.5); its
// optional opening animation plays once per opening.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/system/IEventListener.hpp"
#include "game/ui/popup/IStackableUI.hpp"
#include "game/ui/widget/UICommon_TweenAnim.hpp"

namespace game {

class UIHandler;

class UIPopupBase : public engine::Component, public IStackableUI, public IEventListener {
public:
    static constexpr float BACKGROUND_SCALE = 1.5f;

    // One-time set-up of the canvas and the buttons.
    void Initialize();
    void Open() override;
    void Close() override;
    void SetLockClose(bool isLock) { _isLock = isLock; }
    // Listening while the popup is shown.
    bool IsEventListening() final;
    void OnEventNotify(EVENT_TYPE, const EventMessage&) override {}

    bool IsOpen() const;
    engine::Canvas* GetCanvas() const { return _canvas.Get(); }
    // The class name it was made under.
    const std::string& PopupName() const { return _popupName; }
    void SetPopupName(std::string name) { _popupName = std::move(name); }

    void OnDestroyed() override;

    template <class F> static void Describe(F& f) {
        f.Field("_closeButton", &UIPopupBase::_closeButton)
            .Field("_backgroundButton", &UIPopupBase::_backgroundButton)
            .Field("_tweenAnim", &UIPopupBase::_tweenAnim)
            .Field("_canvas", &UIPopupBase::_canvas);
    }

private:
    UIHandler* Handler();

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<UICommon_TweenAnim> _tweenAnim;
    engine::Ref<engine::Canvas> _canvas;
    bool _isLock = false;
    bool _isInitialized = false;
    bool _isAnimPlayed = false;
    std::string _popupName;
    engine::Ref<UIHandler> _handler; // the handler whose stack it joined
    // The widgets' listeners; they end with this component.
    engine::Connection _closeClick;
    engine::Connection _backgroundClick;
};

} // namespace game
