#pragma once
// The spreadsheet service as local sheet documents: no online source is
// connected, so a spreadsheet is the file "<directory>/<spreadSheetID>.json".
// Its form is that of the packaged resources, plus the member "sheetIDs"
// that gives each sheet's tab number:
//
//   { "jsonObject": { "Localize": { "id:string": ["HELLO"], ... } },
//     "sheetIDs": { "Localize": "0" } }
//
// Answers come at once. A spreadsheet id must be letters, digits, '-' and
// '_' only, so that it never reaches outside the directory.
#include <optional>
#include <string>

#include "game/specdata/ISheetService.hpp"

namespace game {

class LocalSheetService final : public ISheetService {
public:
    // An empty directory means "<the sheet loader's data directory>/sheets".
    explicit LocalSheetService(std::string directory = {});

    void GetSpreadsheet(std::string_view spreadSheetID, SheetsCallback onAnswer,
                        ErrorCallback onError) override;
    void WriteRow(std::string_view spreadSheetID, std::string_view sheetID, std::string_view key,
                  const std::vector<std::string>& texts, WriteCallback onAnswer,
                  ErrorCallback onError) override;

    // The file that holds a spreadsheet, or nothing (with the reason) when the
    // id is not a valid spreadsheet id.
    std::optional<std::string> DocumentPath(std::string_view spreadSheetID, std::string* error) const;

private:
    std::string Directory() const;
    std::string _directory;
};

} // namespace game
