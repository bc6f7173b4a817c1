/*
 * Takes a popup through set-up, opening, closing and destruction, keeping its visibility, its
 * place on the back stack and its event registration in step. Initialize is reached from the
 * handler or from Open and works once. Derived popups wrap their own work around the base Open and
 * Close, which do the shared bookkeeping.
 */
#include "game/ui/popup/UIPopupBase.hpp"
#include "game/system/SystemManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "game/system/EventManager.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "game/ui/widget/UICommon_TweenAnim.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"

namespace game {

UIHandler* UIPopupBase::Handler() {
    // The handler is looked up again as long as the handle is empty, then kept.
    if (!_handler) _handler = SystemManager::Get<UIHandler>();
    return _handler.Get();
}

void UIPopupBase::Initialize() {
    if (_isInitialized) return;
    // A canvas set in the template wins; otherwise one is searched for from the popup's object.
    if (!_canvas) _canvas = GetObject()->GetComponentInChildren<engine::Canvas>(true);
    if (engine::Canvas* canvas = _canvas.Get()) {
        canvas->SetOverrideSorting(true);
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    }
    if (engine::Button* close = _closeButton.Get()) _closeClick = close->onClick.Connect([this] { Close(); });
    if (engine::Button* background = _backgroundButton.Get()) {
        _backgroundClick = background->onClick.Connect([this] { Close(); });
        background->SetTransition(engine::ButtonTransition::None);
        background->GetTransform().SetLocalScale(engine::Vec3(BACKGROUND_SCALE));
    }
    _isInitialized = true;
}

bool UIPopupBase::IsOpen() const {
    return GetObject()->ActiveInHierarchy();
}

bool UIPopupBase::IsEventListening() {
    return IsOpen();
}

void UIPopupBase::Open() {
    Initialize();
    GetObject()->SetActive(true);
    // Close resets the flag, so opening an already open popup does not replay the animation.
    if (UICommon_TweenAnim* anim = _tweenAnim.Get(); anim && !_isAnimPlayed) {
        anim->DoAnim();
        _isAnimPlayed = true;
    }
    UIHandler* handler = Handler();
    if (handler) {
        // A repeated opening takes a fresh order too, which draws the popup above those opened
        // since.
        if (engine::Canvas* canvas = _canvas.Get()) canvas->SetSortingOrder(handler->TakeSortingOrder());
        handler->PushUIStack(this);
    }
    // Opening a popup that is open already keeps its one registration.
    if (EventManager* bus = SystemManager::Get<EventManager>())
        if (!bus->IsRegistered(this)) bus->AddListener(this);
}

void UIPopupBase::Close() {
    // A locked popup refuses before anything changes: it stays shown, stacked and listening.
    if (_isLock) return;
    _isAnimPlayed = false;
    GetObject()->SetActive(false);
    if (UIHandler* handler = Handler()) handler->PopUIStack(this);
    if (EventManager* bus = SystemManager::Get<EventManager>()) bus->RemoveAllOf(this);
    WorldFeedback::PlaySound("Popup", 0.5f);
}

void UIPopupBase::OnDestroyed() {
    // The stack holds raw pointers, so an entry left behind would dangle. The kept handle is
    // enough: a popup that never found a handler was never pushed.
    if (UIHandler* handler = _handler.Get()) handler->ForgetEntry(this);
}

} // namespace game
