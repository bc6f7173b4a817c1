/*
 * Lays out the main screen for the window's shape and reacts to the letterbox and the options
 * button. OnStart connects the button, OnFrame moves the guide panel when the window turns between
 * portrait and landscape, and OnEventNotify switches the two bars.
 */
#include "game/ui/hud/MainCanvas.hpp"

#include "engine/ui/UiSystem.hpp"
#include "game/ui/option/UIPopup_Option.hpp"
#include "game/ui/popup/UIHandler.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MainCanvas);

void MainCanvas::OnStart() {
    if (engine::Button* option = _btnOption.Get())
        _optionClick = option->onClick.Connect([this] { OnClickOption(); });
}

void MainCanvas::OnFrame() {
    engine::RectTransform* guide = _guidePanel.Get();
    if (!guide) return;
    const engine::Vec2 screen = engine::UiSystem::Of(GetWorld()).ScreenSize();
    const bool landscape = screen.x > screen.y;
    // The panel moves only on a change of shape; a square window counts as portrait. Since the
    // flag starts false, the landscape branch has filled _portraitPlace before the other branch
    // can read it.
    if (landscape == _landscape) return;
    _landscape = landscape;
    if (landscape) {
        _portraitPlace = {guide->AnchorMin(), guide->AnchorMax(), guide->Pivot(), guide->AnchoredPosition()};
        // Under the options button (120 units and its 20-unit margins).
        guide->SetAnchors({1, 1}, {1, 1});
        guide->SetPivot({1, 1});
        // 160 down is the margin, the button and the margin again: 20 + 120 + 20.
        guide->SetAnchoredPosition({-20, -160});
    } else {
        guide->SetAnchors(_portraitPlace.anchorMin, _portraitPlace.anchorMax);
        guide->SetPivot(_portraitPlace.pivot);
        guide->SetAnchoredPosition(_portraitPlace.position);
    }
}

void MainCanvas::OnClickOption() {
    if (UIPopup_Option* popup = UIHandler::GetPopup<UIPopup_Option>()) popup->Open();
}

void MainCanvas::OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) {
    if (eventType != EVENT_TYPE::LETTERBOX) return;
    // A message without a bool counts as false and brings the bars back.
    const bool shown = MessageBool(msg).value_or(false);
    if (engine::Object* top = _goTop.Get()) top->SetActive(!shown);
    if (engine::Object* bottom = _goBottom.Get()) bottom->SetActive(!shown);
}

} // namespace game
