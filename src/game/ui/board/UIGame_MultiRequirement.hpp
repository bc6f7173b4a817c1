#pragma once
// The truck's order board: one row per ordered kind of goods, used in row
// order, each counting down as goods are delivered; a patience ring. An order
// with more kinds than the board has rows leaves the extra kinds out (logged
// once).
//
//   board->Initialize();                        // every row hidden
//   board->SetRequireItem({ITEM_TYPE::CORN, 5});
//   board->Open();                              // pops in when the truck has pulled in
//   board->AddRequirement(ITEM_TYPE::CORN, 1);  // per delivered good
//   board->Close();                             // shrinks away when it leaves
#include <map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "game/specdata/SpecEnums.hpp"
#include "game/ui/board/UIGame_Requirement.hpp"
#include "game/ui/board/UIWorldPop.hpp"
#include "game/world/sites/truck/IOrderBoard.hpp"

namespace game {

class UIGame_MultiRequirement : public engine::Component, public IOrderBoard {
public:
    static constexpr float RED_SHARE = 0.3f;
    static constexpr float YELLOW_SHARE = 0.6f;

    void Initialize() override;
    void SetRequireItem(const ItemRequirement& requirement) override;
    void SetRequireItem(ITEM_TYPE itemType, int amount);
    void AddRequirement(ITEM_TYPE itemType, int amount) override;
    void Open() override;
    void Close() override;
    void SetWaitTimer(float fillAmount);

    // The row in use for the kind, or nothing.
    UIGame_Requirement* RowOf(ITEM_TYPE itemType) const;
    const std::vector<engine::Ref<UIGame_Requirement>>& Rows() const { return _uiRequirements; }
    const UIWorldPop& Pop() const { return _pop; }

    void OnDestroyed() override { _pop.Kill(); }

    template <class F> static void Describe(F& f) {
        f.Field("_uiRequirements", &UIGame_MultiRequirement::_uiRequirements)
            .Field("_imgWaitTimer", &UIGame_MultiRequirement::_imgWaitTimer);
    }

private:
    std::vector<engine::Ref<UIGame_Requirement>> _uiRequirements;
    engine::Ref<engine::Image> _imgWaitTimer;
    UIWorldPop _pop;
    std::map<ITEM_TYPE, engine::Ref<UIGame_Requirement>> _dicRequirements;
    bool _overflowLogged = false;
};

} // namespace game
