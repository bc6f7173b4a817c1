#pragma once
// A tab bar made of toggles in one group: at most one tab is selected; a
// tab's click asks the bar's function whether it may be selected.
//
//   tabs->InitializeToggle([this](int index) { return index != lockedTab; });
//   tabs->SelectCategory(0);
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/ToggleGroup.hpp"
#include "game/ui/widget/UI_Common_Category_Toggle.hpp"

namespace game {

class UICommon_Category : public engine::Component {
public:
    // Once; later calls do nothing.
    void InitializeToggle(std::function<bool(int)> toggleFunc);
    void SelectCategory(int index);

    const std::vector<engine::Ref<UI_Common_Category_Toggle>>& CategoryMenus() const {
        return _toggleButtons;
    }
    int CurIndex() const { return _selectedCategory; }

    template <class F> static void Describe(F& f) {
        f.Field("_toggleButtons", &UICommon_Category::_toggleButtons)
            .Field("_toggleGroup", &UICommon_Category::_toggleGroup);
    }

private:
    std::vector<engine::Ref<UI_Common_Category_Toggle>> _toggleButtons;
    engine::Ref<engine::ToggleGroup> _toggleGroup;
    int _selectedCategory = 0;
    bool _initialized = false;
};

} // namespace game
