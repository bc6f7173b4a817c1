/*
 * Turns the current world's building and counter registries into text, as a full report or as a
 * short open/total figure. Both functions only read, and both check that a GameManager exists
 * before asking it for a manager, so they can be called before a stage is up. The world to be
 * described must be the current one and must not have been shut down yet, which is why the
 * headless run collects its text before Shutdown.
 */
#include "app/RunReport.hpp"

#include <sstream>

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/text/EnumNames.hpp"
#include "game/specdata/Localize.hpp"
#include "game/specdata/SpecBuilding.hpp"
#include "game/specdata/SpecItemRequire.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/PurchaseArea.hpp"
#include "game/world/sites/counter/CounterManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace app {

std::string StageReport() {
    std::ostringstream out;
    engine::World* world = engine::World::CurrentOrNull();
    game::BuildingManager* buildings =
        game::GameManager::InstanceIfAny() ? game::GameManager::Building() : nullptr;
    // Counts registry entries, including those whose object is gone; the loop skips these, so
    // there can be fewer building lines than this number.
    const size_t count = buildings ? buildings->Buildings().size() : 0;
    out << "report: scene=" << (world ? world->ActiveSceneName() : std::string()) << " buildings=" << count
        << "\n";
    if (buildings)
        for (const auto& [id, ref] : buildings->Buildings()) {
            game::BuildingBehaviour* b = ref.Get();
            if (!b) continue;
            const game::SpecBuilding* spec = b->Spec();
            const game::BuildingData* data = b->Data();
            const game::PurchaseArea* pad = b->GetPurchaseArea();
            // A pad that exists but is inactive, itself or through a parent, is reported as
            // hidden, just like a missing pad.
            const bool padShown = pad && pad->GetObject()->ActiveInHierarchy();
            out << "building id=" << id << " name=\""
                << (spec ? game::Localize::GetString(spec->nameKey) : b->GetObject()->Name()) << "\""
                << " pad=" << (padShown ? "shown" : "hidden")
                << " open=" << (data && data->IsOpen ? "yes" : "no") << " level=" << (data ? data->Level : 0)
                << "\n";
        }
    if (game::GameManager::InstanceIfAny())
        if (game::CounterManager* counter = game::GameManager::Counter())
            for (const game::FarmItemInfo& info : counter->FarmItemInfos()) {
                out << "demand item=" << engine::EnumToString(info.ItemType())
                    << " sells=" << (info.IsEnableSell() ? "yes" : "no");
                // An item without a requirement row still gets its line, with a note in place of
                // the three numbers.
                if (const game::SpecItemRequire* row = info.SpecItemRequire)
                    out << " min=" << row->minRequirement << " max=" << row->maxRequirement
                        << " weight=" << row->weight;
                else
                    out << " (no demand row)";
                out << "\n";
            }
    return out.str();
}

std::string OpenBuildingsText() {
    game::BuildingManager* buildings =
        game::GameManager::InstanceIfAny() ? game::GameManager::Building() : nullptr;
    // Unlike the report's count, the total takes in only buildings whose object still exists. With
    // 12 entries, one of them gone and 5 open, the report says buildings=12 and this returns
    // "5/11".
    int open = 0, total = 0;
    if (buildings)
        for (const auto& [id, ref] : buildings->Buildings())
            if (game::BuildingBehaviour* b = ref.Get()) {
                ++total;
                // A building without data counts towards the total but never as open.
                if (const game::BuildingData* data = b->Data(); data && data->IsOpen) ++open;
            }
    return std::to_string(open) + "/" + std::to_string(total);
}

} // namespace app
