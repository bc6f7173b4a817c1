#pragma once
// The tree popup's detail panel for one node: its stat, what it adds, its
// price in stars, and either the buy button (the next node), the lock (a
// node already bought) or neither (a node further on).
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/widget/UICommon_Button_Cost.hpp"

namespace game {

class SpecTree;

class UIPopup_Tree_Upgrade : public engine::Component {
public:
    void Initialize(const SpecTree& spec);
    void Refresh();
    void OnClickUpgrade();
    const SpecTree* Spec() const { return _specTree; }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIPopup_Tree_Upgrade::_imgIcon)
            .Field("_txtName", &UIPopup_Tree_Upgrade::_txtName)
            .Field("_txtDesc", &UIPopup_Tree_Upgrade::_txtDesc)
            .Field("_goLock", &UIPopup_Tree_Upgrade::_goLock)
            .Field("_btnUpgrade", &UIPopup_Tree_Upgrade::_btnUpgrade)
            .Field("_txtCost", &UIPopup_Tree_Upgrade::_txtCost);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtName;
    engine::Ref<engine::Text> _txtDesc;
    engine::Ref<engine::Object> _goLock;
    engine::Ref<UICommon_Button_Cost> _btnUpgrade;
    engine::Ref<engine::Text> _txtCost;
    const SpecTree* _specTree = nullptr;
    bool _isBound = false;
    // The widgets' listeners; they end with this component.
    engine::Connection _upgradeClick;
};

} // namespace game
