/*
 * Binds the button to the tree popup and shows or hides it by player level, at start and on each
 * LEVEL event.
 */
#include "game/ui/scene/UIScene_Button_Tree.hpp"

#include "game/ui/popup/UIHandler.hpp"
#include "game/ui/tree/UIPopup_Tree.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserLevel.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIScene_Button_Tree);

void UIScene_Button_Tree::OnStart() {
    // Refresh may hide the object right away, and a hidden button still needs LEVEL to reappear.
    RemoveListenerOnDisable = false;
    if (engine::Button* b = _button.Get()) _click = b->onClick.Connect([this] { OnClickUpgrade(); });
    Refresh();
}

void UIScene_Button_Tree::Refresh() {
    const UserLevel* level = UserDataManager::Level();
    // The stored level is one below the displayed one: with an unlock level of 5, a stored 4 shows
    // the button and 3 hides it. No level data hides it.
    GetObject()->SetActive(level && level->Level + 1 >= GameManager::Config().TREE_UNLOCK);
}

void UIScene_Button_Tree::OnClickUpgrade() {
    if (UIPopup_Tree* tree = UIHandler::GetPopup<UIPopup_Tree>()) tree->Open();
}

void UIScene_Button_Tree::OnEventNotify(EVENT_TYPE eventType, const EventMessage&) {
    if (eventType == EVENT_TYPE::LEVEL) Refresh();
}

} // namespace game
