/*
 * Logs the whole list before throwing, so one stopped boot shows all its problems together.
 */
#include "game/specdata/DataProblems.hpp"

#include "engine/core/Log.hpp"
#include "game/specdata/SheetColumns.hpp"

namespace game {

void DataProblems::Report() const {
    size_t stops = 0;
    const DataProblem* first = nullptr;
    for (const DataProblem& p : _list) {
        if (!p.stops) {
            engine::Log::Warning("[DataCheck] " + p.text);
            continue;
        }
        engine::Log::Error("[DataCheck] " + p.text);
        if (!first) first = &p;
        ++stops;
    }
    if (!first) return;
    // With three stopping problems the message is the first one's text plus "(and 2 more ...)";
    // with one it is that text alone.
    throw SpecDataError(first->text + (stops > 1 ? " (and " + std::to_string(stops - 1) +
                                                       " more problems with the data, each in the log above)"
                                                 : std::string()));
}

} // namespace game
