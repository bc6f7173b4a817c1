#pragma once
// The popup handler on the persistent system object, reached through
// SystemManager::UI(). It makes each popup class once, from the template
// stored under the class's name, and keeps it (hidden while closed) for as
// long as the system object lives; it keeps the open popups on a back stack
// that the device's back key closes from the top; it hands each opening popup
// a drawing order above everything opened before; and it shows the letterbox
// of the build sequences.
//
//   UIPopup_Option* options = UIHandler::GetPopup<UIPopup_Option>();
//   if (options) options->Open();
//   SystemManager::UI()->SetLetterBox(true);            // raises LETTERBOX
//   SystemManager::UI()->SetBackButtonLock(true, this); // until this holder lets go
//
// A popup is a template plus a class deriving UIPopupBase: the template's
// name is the class's name without namespace and its root object carries the
// popup component and a canvas.
//
// Drawing orders start at 100 and rise by one per opening; once every popup
// has left the stack the numbering starts again from 100, so a long session
// never runs out of orders and no closed popup's order matters.
//
// The back-key lock is held per holder: the back key stays locked until every
// holder has let go.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/TypeName.hpp"
#include "game/ui/popup/IStackableUI.hpp"

namespace game {

class UIPopupBase;

class UIHandler : public engine::Component {
public:
    static constexpr int FIRST_SORTING_ORDER = 100;

    // The one instance of popup class T, made on first use; nothing when the
    // template is missing or carries another class.
    template <class T> static T* GetPopup() {
        UIHandler* handler = SystemManager::UI();
        return handler ? dynamic_cast<T*>(handler->GetPopupByName(TypeNameOf<T>())) : nullptr;
    }
    // The popup made from the template named `className`, made on first use;
    // nothing (logged once per name) when there is no such template or it has
    // no popup component.
    UIPopupBase* GetPopupByName(std::string_view className);

    // Pushes the entry unless it is on top already.
    void PushUIStack(IStackableUI* uiStack);
    // Pops the top when it is that entry; otherwise nothing changes.
    void PopUIStack(IStackableUI* uiStack);
    int PopupCount() const { return static_cast<int>(_uiStacks.size()); }
    // Closes the top entry until the stack is empty; stops when an entry
    // refuses to close.
    void CloseAllStack();
    // The class names of the open popups, top first.
    std::vector<std::string> OpenPopupNames() const;
    // The open popups top first, joined by ","; "-" when none is open or there
    // is no popup handler.
    static std::string OpenPopupsText();
    // Forgets every stack entry of a popup that is going away.
    void ForgetEntry(IStackableUI* uiStack);

    // The drawing order for a popup that is opening now.
    int TakeSortingOrder();
    int PopupSortingOrder() const { return _popupSortingOrder; }

    // Shows or hides the letterbox, then raises LETTERBOX with `show`.
    void SetLetterBox(bool show);
    // Shows or hides the letterbox without an event.
    void SetLoadingUI(bool show);
    bool IsLetterBoxShown() const;

    // Locks (or releases) the back key for `holder`; the key works again once
    // every holder has released it.
    void SetBackButtonLock(bool isLock, const void* holder = nullptr);
    bool IsBackButtonLocked() const { return !_backLockHolders.empty(); }

    void OnFrame() override;

    template <class F> static void Describe(F& f) {
        f.Field("_popupParent", &UIHandler::_popupParent).Field("_goLetterBox", &UIHandler::_goLetterBox);
    }

private:
    struct CachedPopup {
        std::string name;
        engine::Ref<UIPopupBase> popup;
    };
    UIPopupBase* CreatePopup(const std::string& className);

    engine::Ref<engine::Object> _popupParent;
    engine::Ref<engine::Object> _goLetterBox;
    int _popupSortingOrder = FIRST_SORTING_ORDER;
    std::vector<CachedPopup> _popupCache;
    std::vector<std::string> _missingPopups; // names already reported as missing
    std::vector<IStackableUI*> _uiStacks;    // newest last
    std::vector<const void*> _backLockHolders;
};

} // namespace game
