#pragma once
// A cell of the tree's list: the node's number, stat and value, marked as
// bought or as the next to buy. Each cell listens on the tree's click channel
// while it exists.
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RecyclingCell.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class SpecTree;

class UIPopup_Tree_Slot : public engine::RecyclingCell {
public:
    void Initialize(const SpecTree& spec);
    void RefreshCellView() override;
    const SpecTree* Spec() const { return _specTree; }

    void OnDestroyed() override;

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIPopup_Tree_Slot::_imgIcon)
            .Field("_goActive", &UIPopup_Tree_Slot::_goActive)
            .Field("_goFocus", &UIPopup_Tree_Slot::_goFocus)
            .Field("_txtLevel", &UIPopup_Tree_Slot::_txtLevel)
            .Field("_txtParameter", &UIPopup_Tree_Slot::_txtParameter)
            .Field("_txtValue", &UIPopup_Tree_Slot::_txtValue);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Object> _goActive;
    engine::Ref<engine::Object> _goFocus;
    engine::Ref<engine::Text> _txtLevel;
    engine::Ref<engine::Text> _txtParameter;
    engine::Ref<engine::Text> _txtValue;
    const SpecTree* _specTree = nullptr;
};

} // namespace game
