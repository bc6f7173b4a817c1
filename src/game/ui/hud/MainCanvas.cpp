#include "game/ui/hud/MainCanvas.hpp"

#include "game/ui/option/UIPopup_Option.hpp"
#include "game/ui/popup/UIHandler.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MainCanvas);

void MainCanvas::OnStart() {
    if (engine::Button* option = _btnOption.Get()) option->onClick.AddListener([this] { OnClickOption(); });
}

void MainCanvas::OnClickOption() {
    if (UIPopup_Option* popup = UIHandler::GetPopup<UIPopup_Option>()) popup->Open();
}

void MainCanvas::OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) {
    if (eventType != EVENT_TYPE::LETTERBOX) return;
    const bool shown = MessageBool(msg).value_or(false);
    if (engine::Object* top = _goTop.Get()) top->SetActive(!shown);
    if (engine::Object* bottom = _goBottom.Get()) bottom->SetActive(!shown);
}

} // namespace game
