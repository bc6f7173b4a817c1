#pragma once
// Finds the packaged text resources ("SpecData", "SpecLocalize") and loads
// every table from them. At boot LoadAllTables parses each resource once and
// hands every table its sheet collection; a table loaded later on demand
// (GetList/GetDictionary before the boot's load) reads its resource itself.
//
// Resources are the current world's text resources ("<data>/SpecData.json"),
// or, once a data directory is set here, "<directory>/<name>.json" (tests and
// tools). Tests may also lend resources that serve the texts from memory.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/specdata/ISheetResources.hpp"
#include "game/specdata/SheetColumns.hpp"

namespace game {

class ISheetService;

// The online spreadsheets that hold the sheets, for the tables' online
// operations: one for the "SpecData" tables, one for the localisation table.
inline constexpr std::string_view SPEC_DATA_SPREADSHEET_ID = "piVpCJ0GmENZDXoHz0Q56vi-m9ScEI1rEORA8QlAe_xg";
inline constexpr std::string_view SPEC_LOCALIZE_SPREADSHEET_ID =
    "IGZWtS7H_vKWht4Ame4nsFXJqWMNQqYOr9nKmDDk4thX";

class SheetLoader {
public:
    // Resources are read from `resources` (not owned) until it is taken back
    // with nullptr, which restores the files.
    static void SetResources(ISheetResources* resources);
    // The directory the file reader reads from; empty means the current world's.
    static void SetDataDirectory(std::string directory);
    static std::string DataDirectory();

    // The text of a resource, or nothing when it does not exist.
    static std::optional<std::string> ReadResource(std::string_view resourceName);
    // "resource SpecData (<directory>/SpecData.json)": the resource and, when
    // it is read from a file, the file's path, for error texts.
    static std::string ResourceLabel(std::string_view resourceName);
    // The "jsonObject" member of a resource document (sheet name -> sheet).
    // Throws SpecDataError when the text is not a JSON document or has none.
    static SheetJson ParseResource(std::string_view resourceName, const std::string& text);
    // The same for any sheet document, `label` naming it in messages.
    static SheetJson ParseSheetDocument(const std::string& label, const std::string& text);

    // Reads and parses the resource files of the tables not loaded yet under
    // `directory` on a helper thread, while the caller goes on with its start.
    // LoadAllTables then takes a parse whose text is the one it reads itself;
    // anything else (another text, a file that fails to parse) it reads and
    // parses as usual, so its results and errors are the same as without.
    static void PreloadResources(const std::string& directory);

    // Loads every table that is not loaded yet, parsing each resource once.
    // A missing resource leaves its tables unloaded; a fatal data error throws
    // SpecDataError and leaves the failing table and the ones after it unloaded.
    static void LoadAllTables();
    // Test support: every table back to empty and unloaded.
    static void UnloadAllTables();

    // Hands an error to the engine log.
    static void OnError(std::string_view message);

    // The spreadsheet service of the tables' online operations. No online
    // source is connected: by default it is local sheet documents under
    // "<data directory>/sheets" (LocalSheetService).
    static ISheetService& SheetService();
    // Replaces it; an empty pointer restores the local documents.
    static void SetSheetService(std::unique_ptr<ISheetService> service);
};

} // namespace game
