/*
 * Turns a read's report into log lines, with one line limit shared by reset parts and repaired
 * values.
 */
#include "game/userdata/SaveRecord.hpp"

#include "engine/core/Log.hpp"

namespace game::SaveRecord {

void LogReport(const ReadReport& report, std::string_view tag, std::string_view whole,
               std::string_view kept) {
    // Unknown ids alone do not make a report unclean, so they log nothing here.
    if (report.Clean()) return;
    const std::string t(tag);
    const std::string w(whole);
    // A damaged save may hold thousands of bad values; the first ones tell the story.
    constexpr size_t kMostLines = 40;
    // Counts every entry, logged or not; reset parts come first and use up the limit first. With 3
    // parts and 50 repairs it ends at 53: 40 are logged and 13 are given as more.
    size_t lines = 0;
    for (const std::string& part : report.resetParts)
        if (lines++ < kMostLines)
            engine::Log::Error(t + " the saved part " + part + " cannot be read; it starts from its default");
    for (const std::string& repair : report.repairs)
        if (lines++ < kMostLines) engine::Log::Warning(t + " " + w + " repaired: " + repair);
    if (lines > kMostLines)
        engine::Log::Warning(t + " ... and " + std::to_string(lines - kMostLines) + " more repairs");
    engine::Log::Warning(t + " the " + w + " plays on with " + std::to_string(report.resetParts.size()) +
                         " parts reset and " + std::to_string(report.repairs.size()) + " values repaired; " +
                         std::string(kept));
}

} // namespace game::SaveRecord
