/*
 * Drives the upgrade tree popup: a list of rows, a detail panel for one row, and the purchase
 * button. A row's state comes from comparing its position in the SpecTree list with the user's
 * tree level: positions up to the level are reached, and level + 1 is next. Open selects that next
 * row, a purchase raises TREE, and the event refreshes the cells and moves the selection on. The
 * cells also refresh through the shared ClickSlot channel.
 */
#include "game/ui/tree/UIPopup_Tree.hpp"

#include <algorithm>
#include <string>

#include "engine/text/Format.hpp"
#include "game/specdata/Localize.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecParameter.hpp"
#include "game/specdata/SpecTree.hpp"
#include "game/system/AssetHandler.hpp"
#include "game/system/SystemManager.hpp"
#include "game/ui/tree/UIDelegate.hpp"
#include "game/userdata/ParamExtenstion.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserUpgrade.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Tree);
ENGINE_REGISTER_COMPONENT(UIPopup_Tree_Scroller);
ENGINE_REGISTER_COMPONENT(UIPopup_Tree_Slot);
ENGINE_REGISTER_COMPONENT(UIPopup_Tree_Upgrade);

namespace {
// The level is the position of the last reached row, so -1 means none is, and position 0 is then
// next. Missing user data reads the same way.
int TreeLevel() {
    const UserTree* tree = UserDataManager::Tree();
    return tree ? tree->TreeLevel : -1;
}
std::string ParameterName(PARAMETER_TYPE p) {
    const SpecParameter* row = SpecDataManager::Instance()->GetParameter(p);
    return row ? Localize::GetString(row->nameKey) : std::string();
}
engine::SpritePtr ParameterSprite(PARAMETER_TYPE p) {
    AssetHandler* assets = SystemManager::Asset();
    return assets ? assets->GetParameterSprite(p) : engine::SpritePtr();
}
} // namespace

// Matches by id and returns the place in table order, or -1 for a row not in the table. Callers
// compare it with TreeLevel, so the table's order is the order of purchase.
int UIPopup_Tree::PositionOf(const SpecTree& spec) {
    const auto& rows = SpecTree::GetList();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->id == spec.id) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- popup

void UIPopup_Tree::Open() {
    UIPopupBase::Open();
    // Built once and then kept, because the scroller is handed a pointer to this vector. The list
    // runs from the last row to the first.
    if (_reverseSpec.empty()) {
        for (const SpecTree* row : SpecTree::GetList())
            _reverseSpec.push_back(row);
        std::reverse(_reverseSpec.begin(), _reverseSpec.end());
    }
    if (UIPopup_Tree_Scroller* scroller = _scroller.Get()) scroller->Initialize(&_reverseSpec, false);
    SelectCurrentTree();
}

void UIPopup_Tree::SelectCurrentTree() {
    const auto& rows = SpecTree::GetList();
    if (rows.empty()) return;
    // The clamp keeps the last row selected once the tree is complete: with 10 rows, level -1
    // selects row 0, level 3 row 4, and level 9 row 9 instead of 10.
    const int i = std::clamp(TreeLevel() + 1, 0, static_cast<int>(rows.size()) - 1);
    SelectTree(*rows[static_cast<size_t>(i)]);
}

// Gives the index in the reversed list, which is what the scroller counts in: of 10 rows, table
// position 4 sits at index 5. PositionOf gives the table position instead.
int UIPopup_Tree::ListIndexOf(const SpecTree& spec) const {
    for (size_t i = 0; i < _reverseSpec.size(); ++i)
        if (_reverseSpec[i]->id == spec.id) return static_cast<int>(i);
    return -1;
}

void UIPopup_Tree::SelectTree(const SpecTree& spec) {
    if (UIPopup_Tree_Upgrade* panel = _upgrade.Get()) panel->Initialize(spec);
    if (UIPopup_Tree_Scroller* scroller = _scroller.Get())
        if (const int index = ListIndexOf(spec); index >= 0) scroller->JumpToIndex(index);
}

void UIPopup_Tree::OnEventNotify(EVENT_TYPE eventType, const EventMessage&) {
    if (eventType != EVENT_TYPE::TREE) return;
    // The cells are redrawn for the new level before the selection jumps to the next row.
    if (UIPopup_Tree_Scroller* scroller = _scroller.Get()) scroller->Refresh();
    SelectCurrentTree();
}

void UIPopup_Tree_Scroller::RefreshCellView(UIPopup_Tree_Slot& cell, const SpecTree* const& row) {
    if (row) cell.Initialize(*row);
}

// ---------------------------------------------------------------- panel

void UIPopup_Tree_Upgrade::Initialize(const SpecTree& spec) {
    // Initialize runs at each selection, so the click is connected only the first time; a second
    // connection would not be needed for a new row, as the handler reads current state.
    if (!_isBound) {
        _isBound = true;
        if (UICommon_Button_Cost* cost = _btnUpgrade.Get())
            if (engine::Button* b = cost->Button())
                _upgradeClick = b->onClick.Connect([this] { OnClickUpgrade(); });
    }
    // Keeps a pointer to the row, not a copy, so the row must outlive the panel's use of it.
    _specTree = &spec;
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(ParameterSprite(spec.parameterType));
    if (engine::Text* name = _txtName.Get()) name->SetText(ParameterName(spec.parameterType));
    if (engine::Text* desc = _txtDesc.Get())
        desc->SetText(Localize::GetStringFormat(engine::EnumName(spec.parameterType), spec.value));
    if (engine::Text* cost = _txtCost.Get()) cost->SetText(std::to_string(spec.cost));
    Refresh();
}

void UIPopup_Tree_Upgrade::Refresh() {
    if (!_specTree) return;
    const int position = UIPopup_Tree::PositionOf(*_specTree);
    const int level = TreeLevel();
    // This object is on for rows already reached, not for rows still ahead. The test for 0 keeps
    // out a row missing from the table, whose -1 would pass the second test.
    if (engine::Object* lock = _goLock.Get()) lock->SetActive(position >= 0 && position <= level);
    if (UICommon_Button_Cost* button = _btnUpgrade.Get()) {
        // Only the next row can be bought: at level 2 the button shows for position 3 alone.
        button->GetObject()->SetActive(position == level + 1);
        button->Initialize(CURRENCY_TYPE::STAR);
        button->SetCost(_specTree->cost);
    }
}

void UIPopup_Tree_Upgrade::OnClickUpgrade() {
    // TryPurchase takes no row, so what is bought matches the panel only because the button is
    // hidden for rows other than the next one. The sound plays only on success.
    UserTree* tree = UserDataManager::Tree();
    // The TREE event of a purchase refreshes the popup.
    if (tree && tree->TryPurchase()) WorldFeedback::PlaySound("Prize Wheel Spin 2 Reward", 0.5f);
}

// ---------------------------------------------------------------- cell

void UIPopup_Tree_Slot::Initialize(const SpecTree& spec) {
    _specTree = &spec;
    const int position = UIPopup_Tree::PositionOf(spec);
    if (engine::Image* icon = _imgIcon.Get()) icon->SetSprite(ParameterSprite(spec.parameterType));
    // Positions start at 0, the numbers shown at 1.
    if (engine::Text* level = _txtLevel.Get()) level->SetText(std::to_string(position + 1));
    if (engine::Text* name = _txtParameter.Get()) name->SetText(ParameterName(spec.parameterType));
    if (engine::Text* value = _txtValue.Get())
        value->SetText(
            "+" + ParamExtenstion::GetParameterValue(spec.parameterType, static_cast<float>(spec.value)));
    RefreshCellView();
    // The cell may be initialized again for another row; registering under the same owner replaces
    // the old handler, so each cell keeps one.
    UIDelegate_Tree::ClickSlot().AddSelectEvent(this, [this](const int&) { RefreshCellView(); });
}

void UIPopup_Tree_Slot::RefreshCellView() {
    if (!_specTree) return;
    const int position = UIPopup_Tree::PositionOf(*_specTree);
    const int level = TreeLevel();
    // The highlight marks reached rows and the focus the single next one, so a row further ahead
    // has neither.
    if (engine::Object* active = _goActive.Get()) active->SetActive(position >= 0 && level >= position);
    if (engine::Object* focus = _goFocus.Get()) focus->SetActive(position == level + 1);
}

// The channel is static and outlives the cell, and its handler captures this; left registered, it
// would run on a destroyed cell.
void UIPopup_Tree_Slot::OnDestroyed() {
    UIDelegate_Tree::ClickSlot().RemoveSelectEvent(this);
}

} // namespace game
