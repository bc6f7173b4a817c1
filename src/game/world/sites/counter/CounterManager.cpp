/*
 * Keeps the kinds a stage can sell and draws orders from them by weight. SetFarmItemInfo fills the
 * list; TotalWeight and PickIndex then walk it in the same order with the same IsOrderable filter,
 * which the draw depends on, as a difference between them would skew the odds. The customer
 * templates are only read, filtered by group.
 */
#include "game/world/sites/counter/CounterManager.hpp"

#include "engine/core/Services.hpp"
#include "game/specdata/SpecItemRequire.hpp"
#include "game/world/sites/counter/CustomerBehaviour.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CounterManager);

void CounterManager::SetFarmItemInfo(ITEM_TYPE itemType, int level, bool isUnlock) {
    FarmItemInfo* info = nullptr;
    for (FarmItemInfo& existing : _farmItemInfos)
        if (existing.ItemType() == itemType) {
            info = &existing;
            break;
        }
    // A kind seen before is updated in place, so it keeps its position in the draw order and isn't
    // counted twice.
    if (!info) info = &_farmItemInfos.emplace_back(itemType);
    info->IsUnlock = isUnlock;
    info->UpdateSpec(level);
}

bool CounterManager::IsOrderable(const FarmItemInfo& info) {
    return info.IsEnableSell() && info.SpecItemRequire;
}

float CounterManager::TotalWeight() const {
    float total = 0;
    for (const FarmItemInfo& info : _farmItemInfos)
        if (IsOrderable(info)) total += static_cast<float>(info.SpecItemRequire->weight);
    return total;
}

std::optional<size_t> CounterManager::PickIndex(float r) const {
    float sum = 0;
    std::optional<size_t> last;
    for (size_t i = 0; i < _farmItemInfos.size(); ++i) {
        const FarmItemInfo& info = _farmItemInfos[i];
        if (!IsOrderable(info)) continue;
        sum += static_cast<float>(info.SpecItemRequire->weight);
        last = i;
        // With weights 5, 3 and 2 the running sums are 5, 8 and 10: r = 5 picks the first kind, 6
        // the second, 9 the third.
        if (r <= sum) return i;
    }
    // Only a value beyond the total gets here (rounding at the top end): the
    // last kind that takes part.
    return last;
}

std::optional<ItemRequirement> CounterManager::GetItemRequirement() {
    const float total = TotalWeight();
    const float r = engine::Random::Range(0.0f, total);
    const std::optional<size_t> index = PickIndex(r);
    if (!index) return std::nullopt;
    const FarmItemInfo& info = _farmItemInfos[*index];
    // The integer upper bound is exclusive, hence the + 1: a row of 2 to 4 calls Range(2, 5) and
    // gives 2, 3 or 4.
    const int amount =
        engine::Random::Range(info.SpecItemRequire->minRequirement, info.SpecItemRequire->maxRequirement + 1);
    return ItemRequirement(info.ItemType(), amount);
}

std::vector<engine::TemplateRef> CounterManager::GetCustomerGroup(int stageID) const {
    auto group = [this](int id) {
        std::vector<engine::TemplateRef> out;
        for (const engine::TemplateRef& templ : _customerTemplates) {
            const CustomerBehaviour* customer = templ ? templ.Get<CustomerBehaviour>() : nullptr;
            if (customer && customer->GroupID == id) out.push_back(templ);
        }
        return out;
    };
    std::vector<engine::TemplateRef> templates = group(stageID);
    return templates.empty() ? group(0) : templates;
}

} // namespace game
