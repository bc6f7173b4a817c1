#pragma once
// The current stage's customer demand (GameManager::Counter()): the kinds the
// stage sells, registered by its farm and factory buildings as they set up
// and open, and the weighted draw of a customer's or the truck's order. It
// also keeps every customer look of the game, by the stage group each
// belongs to.
//
//   GameManager::Counter()->SetFarmItemInfo(ITEM_TYPE::TOMATO, level, isOpen);
//   if (auto order = GameManager::Counter()->GetItemRequirement()) ...
//
// The draw: r uniform in [0, total weight] of the kinds on sale; the first
// kind (in registration order) whose running weight reaches r is ordered, in
// an amount uniform in its demand row's [min, max]. When no kind is on sale
// there is no order. The list of kinds is emptied at every stage entry.
//
// The farm buildings register their kinds on it directly.
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Registry.hpp"
#include "game/world/sites/counter/FarmItemInfo.hpp"
#include "game/world/sites/counter/ItemRequirement.hpp"
#include "game/world/stage/manager/IStageRegistry.hpp"

namespace game {

class CounterManager : public engine::Component, public IStageRegistry {
public:
    // Registers the kind on first sight, then sets its unlock flag and its
    // demand row at `level`.
    void SetFarmItemInfo(ITEM_TYPE itemType, int level, bool isUnlock);
    // A new order by the weighted draw, or nothing when no kind is on sale.
    std::optional<ItemRequirement> GetItemRequirement();
    // The customer looks of the stage's group, or of the default group 0 when
    // the stage has none.
    std::vector<engine::TemplateRef> GetCustomerGroup(int stageID) const;
    // Forgets every kind (stage entry).
    void ClearItemCache() { _farmItemInfos.clear(); }
    // Stage entry: the demand cache empties (ClearItemCache).
    void ClearStage() override { ClearItemCache(); }

    // A kind takes part in the draw: on sale and with a demand row.
    static bool IsOrderable(const FarmItemInfo& info);
    // The sum of the weights of the kinds that take part, accumulated in order.
    float TotalWeight() const;
    // The index in FarmItemInfos of the kind the draw value `r` picks, or
    // nothing when no kind takes part.
    std::optional<size_t> PickIndex(float r) const;

    const std::vector<FarmItemInfo>& FarmItemInfos() const { return _farmItemInfos; }
    const std::vector<engine::TemplateRef>& CustomerTemplates() const { return _customerTemplates; }

    template <class F> static void Describe(F& f) {
        f.Field("_customerTemplates", &CounterManager::_customerTemplates);
    }

private:
    std::vector<engine::TemplateRef> _customerTemplates;
    std::vector<FarmItemInfo> _farmItemInfos;
};

} // namespace game
