#pragma once
// The star tree: every node of the tree table in a recycling list (the first
// node at the bottom) and a detail panel for the next node to buy, which the
// list jumps to on opening and after every purchase (TREE). Nodes are placed
// by their id's position in the table, the order in which they are bought.
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "game/ui/popup/UIPopupBase.hpp"
#include "game/ui/tree/UIPopup_Tree_Slot.hpp"
#include "game/ui/tree/UIPopup_Tree_Upgrade.hpp"
#include "game/ui/tree/UI_RecyclingScroller.hpp"

namespace game {

class SpecTree;

class UIPopup_Tree_Scroller : public UI_RecyclingScroller<UIPopup_Tree_Slot, const SpecTree*> {
public:
    template <class F> static void Describe(F& f) { UI_RecyclingScroller::Describe(f); }

protected:
    void RefreshCellView(UIPopup_Tree_Slot& cell, const SpecTree* const& row) override;
};

class UIPopup_Tree : public UIPopupBase {
public:
    void Open() override;
    void SelectCurrentTree();
    void SelectTree(const SpecTree& spec);
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    // The node's place in the tree table (the order of purchase), found by its
    // id; -1 when the table has no such node.
    static int PositionOf(const SpecTree& spec);

    UIPopup_Tree_Scroller* Scroller() const { return _scroller.Get(); }
    UIPopup_Tree_Upgrade* Panel() const { return _upgrade.Get(); }
    const std::vector<const SpecTree*>& ReverseSpec() const { return _reverseSpec; }
    // Where the node sits in the list (the reversed table), found by its id.
    int ListIndexOf(const SpecTree& spec) const;

    template <class F> static void Describe(F& f) {
        UIPopupBase::Describe(f);
        f.Field("_scroller", &UIPopup_Tree::_scroller)
            .Field("_upgrade", &UIPopup_Tree::_upgrade)
            .Field("_currencySlot", &UIPopup_Tree::_currencySlot);
    }

private:
    engine::Ref<UIPopup_Tree_Scroller> _scroller;
    engine::Ref<UIPopup_Tree_Upgrade> _upgrade;
    engine::Ref<engine::Object> _currencySlot; // shows the stars by itself
    std::vector<const SpecTree*> _reverseSpec;
};

} // namespace game
