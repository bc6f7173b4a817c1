#pragma once
// The online spreadsheet service behind the tables' online operations
// (LoadFromGoogle, Write). Nothing in the game calls them; they serve the
// people who keep the sheets. Answers and errors come back through the
// callbacks, either at once or later on the main thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/specdata/SheetColumns.hpp"

namespace game {

class ISheetService {
public:
    using ErrorCallback = std::function<void(const std::string& error)>;
    using SheetsCallback = std::function<void(const SheetJson& sheets)>;
    using WriteCallback = std::function<void(const std::string& answer)>;

    virtual ~ISheetService() = default;

    // The whole spreadsheet as a sheet collection (sheet name -> header ->
    // cells), in the packaged resources' "jsonObject" form.
    virtual void GetSpreadsheet(std::string_view spreadSheetID, SheetsCallback onAnswer,
                                ErrorCallback onError) = 0;

    // Writes one row of texts, in column order, to the sheet with the tab
    // number `sheetID`: the row whose first cell is `key` is replaced, else a
    // row is added at the end.
    virtual void WriteRow(std::string_view spreadSheetID, std::string_view sheetID, std::string_view key,
                          const std::vector<std::string>& texts, WriteCallback onAnswer,
                          ErrorCallback onError) = 0;
};

} // namespace game
