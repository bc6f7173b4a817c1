#pragma once
// Builds a data sheet in memory from (header, cells) columns, in column order.
#include <string>
#include <utility>
#include <vector>

#include "game/specdata/SheetColumns.hpp"

namespace specdata_test {

using Column = std::pair<std::string, std::vector<game::SheetJson>>;

inline game::SheetJson Sheet(const std::vector<Column>& columns) {
    game::SheetJson sheet = game::SheetJson::object();
    for (const auto& [header, cells] : columns)
        sheet[header] = cells;
    return sheet;
}

} // namespace specdata_test
