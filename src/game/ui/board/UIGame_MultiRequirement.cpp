/*
 * Gives each ordered kind of goods a row the first time it is requested and sends later deliveries
 * to that row through a map from kind to row. Initialize has to run before a new order, since it
 * alone frees the rows. Opening and closing only drive the pop motion and leave the assignments as
 * they are.
 */
#include "game/ui/board/UIGame_MultiRequirement.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/text/Format.hpp"
#include "game/ui/widget/UIWidgetHelper.hpp"
#include "game/world/sites/counter/ItemRequirement.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIGame_MultiRequirement);

// Clearing the map makes the next kind start at the first row again. _overflowLogged stays set, so
// the warning comes once per board, not once per order.
void UIGame_MultiRequirement::Initialize() {
    _dicRequirements.clear();
    for (const auto& row : _uiRequirements)
        UIWidgetHelper::Show(row.Get(), false);
}

void UIGame_MultiRequirement::SetRequireItem(const ItemRequirement& requirement) {
    SetRequireItem(requirement.RequireItemType, requirement.RequireItemAmount);
}

void UIGame_MultiRequirement::SetRequireItem(ITEM_TYPE itemType, int amount) {
    auto it = _dicRequirements.find(itemType);
    if (it == _dicRequirements.end()) {
        // The map's size doubles as the index of the next free row: with two kinds assigned, a
        // third gets _uiRequirements[2]. A kind already in the map takes no second row.
        const size_t next = _dicRequirements.size();
        if (next >= _uiRequirements.size()) {
            if (!_overflowLogged) {
                engine::Log::Warning(engine::Format(
                    "UIGame_MultiRequirement: the order's kind {0} has no row left of {1}; it is not shown",
                    itemType, _uiRequirements.size()));
                _overflowLogged = true;
            }
            return;
        }
        it = _dicRequirements.emplace(itemType, _uiRequirements[next]).first;
    }
    if (UIGame_Requirement* row = it->second.Get()) row->Initialize(itemType, amount);
}

UIGame_Requirement* UIGame_MultiRequirement::RowOf(ITEM_TYPE itemType) const {
    auto it = _dicRequirements.find(itemType);
    return it == _dicRequirements.end() ? nullptr : it->second.Get();
}

void UIGame_MultiRequirement::AddRequirement(ITEM_TYPE itemType, int amount) {
    // Goods whose kind has no row are ignored.
    if (UIGame_Requirement* row = RowOf(itemType)) row->AddAmount(amount);
}

void UIGame_MultiRequirement::Open() {
    _pop.Open(*this);
}

void UIGame_MultiRequirement::Close() {
    _pop.Close(*this);
}

void UIGame_MultiRequirement::SetWaitTimer(float fillAmount) {
    engine::Image* ring = _imgWaitTimer.Get();
    if (!ring) return;
    ring->SetFillAmount(fillAmount);
    // The lower limit is tested first: 0.2 gives red, 0.5 yellow, 0.7 green.
    if (fillAmount <= RED_SHARE)
        ring->SetColor(engine::Color(1, 0, 0, 1));
    else if (fillAmount <= YELLOW_SHARE)
        ring->SetColor(engine::Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1));
    else
        ring->SetColor(engine::Color(0, 1, 0, 1));
    ring->GetObject()->SetActive(fillAmount <= 1);
}

} // namespace game
