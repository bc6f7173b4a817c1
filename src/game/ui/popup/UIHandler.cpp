/*
 * Makes popups by name, tracks the open ones on a stack and closes the top one on the back key. A
 * lookup goes from the cache to CreatePopup, which either yields a popup to cache or puts the name
 * on the missing list. The handler calls Close on an entry but leaves the popping to the popup
 * itself. The cache holds handles, the stack raw pointers, so a popup must leave the stack before
 * it is destroyed.
 */
#include "game/ui/popup/UIHandler.hpp"
#include "game/system/SystemManager.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/system/AssetHandler.hpp"
#include "game/system/EventManager.hpp"
#include "game/ui/popup/UIPopupBase.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIHandler);

UIPopupBase* UIHandler::GetPopupByName(std::string_view className) {
    for (const CachedPopup& cached : _popupCache)
        if (cached.name == className) {
            // A cached popup that has been destroyed gives null here, and the search falls through
            // to making a new one.
            if (UIPopupBase* popup = cached.popup.Get()) return popup;
        }
    // Clears this name and all dead handles before the new entry is added, so a name has at most
    // one entry.
    std::erase_if(_popupCache, [&](const CachedPopup& c) { return c.name == className || !c.popup; });
    UIPopupBase* made = CreatePopup(std::string(className));
    if (made) _popupCache.push_back({std::string(className), made});
    return made;
}

UIPopupBase* UIHandler::CreatePopup(const std::string& className) {
    // A name found missing once is not looked up again.
    if (std::find(_missingPopups.begin(), _missingPopups.end(), className) != _missingPopups.end())
        return nullptr;
    AssetHandler* assets = SystemManager::Get<AssetHandler>();
    engine::TemplateRef templ = assets ? assets->LoadPopup(className) : engine::TemplateRef();
    if (!templ) {
        engine::Log::Error("UIHandler: no popup template \"" + className + "\"");
        _missingPopups.push_back(className);
        return nullptr;
    }
    // Without a popup parent the popup is placed under the handler's own object.
    engine::Object* parent = _popupParent.Get() ? _popupParent.Get() : GetObject();
    engine::Object* made = GetWorld().Instantiate(templ, &parent->GetTransform());
    UIPopupBase* popup = made ? made->GetComponent<UIPopupBase>() : nullptr;
    if (!popup) {
        engine::Log::Error("UIHandler: the template \"" + className + "\" has no popup component");
        // Listing the name keeps later lookups from instantiating the same unusable template
        // again.
        _missingPopups.push_back(className);
        if (made) GetWorld().Destroy(made);
        return nullptr;
    }
    // The caller gets the popup hidden, with its name, canvas and buttons set up; showing it is
    // left to Open.
    popup->SetPopupName(className);
    made->SetActive(false);
    popup->Initialize();
    return popup;
}

void UIHandler::PushUIStack(IStackableUI* uiStack) {
    if (!uiStack) return;
    // Just the top is compared, so an entry lower down can be stacked twice: opening A, B and A
    // again gives A, B, A.
    if (!_uiStacks.empty() && _uiStacks.back() == uiStack) return;
    _uiStacks.push_back(uiStack);
}

void UIHandler::PopUIStack(IStackableUI* uiStack) {
    if (!_uiStacks.empty() && _uiStacks.back() == uiStack) _uiStacks.pop_back();
}

void UIHandler::CloseAllStack() {
    while (!_uiStacks.empty()) {
        const size_t before = _uiStacks.size();
        _uiStacks.back()->Close();
        // Without this check an entry that stays on the stack after Close would keep the loop
        // running forever.
        if (_uiStacks.size() == before) break; // the top refused to close
    }
}

std::vector<std::string> UIHandler::OpenPopupNames() const {
    std::vector<std::string> names;
    for (auto it = _uiStacks.rbegin(); it != _uiStacks.rend(); ++it)
        if (auto* popup = dynamic_cast<UIPopupBase*>(*it); popup && popup->IsOpen()) {
            // A popup stacked twice is named once, at its topmost place.
            if (std::find(names.begin(), names.end(), popup->PopupName()) == names.end())
                names.push_back(popup->PopupName());
        }
    return names;
}

std::string UIHandler::OpenPopupsText() {
    const UIHandler* handler = SystemManager::Get<UIHandler>();
    const std::vector<std::string> names = handler ? handler->OpenPopupNames() : std::vector<std::string>();
    if (names.empty()) return "-";
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

void UIHandler::ForgetEntry(IStackableUI* uiStack) {
    std::erase(_uiStacks, uiStack);
}

int UIHandler::TakeSortingOrder() {
    // The order has to be taken before the popup is pushed: the first one then finds the stack
    // empty and gets 100, the second 101. Pushed first, it would never see an empty stack and the
    // numbers would only climb.
    if (_uiStacks.empty()) _popupSortingOrder = FIRST_SORTING_ORDER;
    return _popupSortingOrder++;
}

void UIHandler::SetLetterBox(bool show) {
    SetLoadingUI(show);
    if (EventManager* bus = SystemManager::Get<EventManager>()) bus->Notify(EVENT_TYPE::LETTERBOX, show);
}

void UIHandler::SetLoadingUI(bool show) {
    if (engine::Object* letterBox = _goLetterBox.Get()) letterBox->SetActive(show);
}

bool UIHandler::IsLetterBoxShown() const {
    const engine::Object* letterBox = _goLetterBox.Get();
    return letterBox && letterBox->ActiveSelf();
}

void UIHandler::SetBackButtonLock(bool isLock, const void* holder) {
    // A holder is known by its address alone and listed once, so two locks by one holder need one
    // release, and a release without a lock does nothing. The default null counts as one shared
    // holder.
    auto it = std::find(_backLockHolders.begin(), _backLockHolders.end(), holder);
    if (isLock && it == _backLockHolders.end()) _backLockHolders.push_back(holder);
    if (!isLock && it != _backLockHolders.end()) _backLockHolders.erase(it);
}

void UIHandler::OnFrame() {
    if (IsBackButtonLocked() || _uiStacks.empty()) return;
    if (!engine::InputSystem::Current().BackPressed()) return;
    // The popup's own Close takes it off the stack; one that refuses stays on top.
    _uiStacks.back()->Close();
}

} // namespace game
