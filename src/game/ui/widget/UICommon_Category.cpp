/*
 * Joins the tabs to one toggle group and hands each the caller's function together with its index;
 * SelectCategory then picks a tab from code.
 */
#include "game/ui/widget/UICommon_Category.hpp"

#include "engine/core/Object.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UICommon_Category);

void UICommon_Category::InitializeToggle(std::function<bool(int)> toggleFunc) {
    if (_initialized) return;
    // An assigned group wins, then one already on this object; a new one is added only when both
    // are missing.
    if (!_toggleGroup) _toggleGroup = GetObject()->GetComponent<engine::ToggleGroup>();
    if (!_toggleGroup) _toggleGroup = GetObject()->AddComponent<engine::ToggleGroup>();
    for (size_t i = 0; i < _toggleButtons.size(); ++i) {
        UI_Common_Category_Toggle* tab = _toggleButtons[i].Get();
        if (!tab) continue;
        if (engine::Toggle* toggle = tab->Toggle()) toggle->SetGroup(_toggleGroup.Get());
        tab->InitializeListener();
        tab->OnValueChange(false);
        tab->SetSubObject(false);
        // The index is the slot in the list, so an empty slot still uses up its number: with slot
        // 1 empty, three slots give tabs 0 and 2.
        tab->AddClickListener(toggleFunc, static_cast<int>(i));
    }
    _initialized = true;
}

void UICommon_Category::SelectCategory(int index) {
    _selectedCategory = index;
    if (index < 0 || index >= static_cast<int>(_toggleButtons.size())) return;
    if (UI_Common_Category_Toggle* tab = _toggleButtons[index].Get()) {
        tab->OnClickToggle();
        tab->OnValueChange(true);
    }
}

} // namespace game
