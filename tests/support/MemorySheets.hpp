#pragma once
// Data sheets served from memory for unit tests of the game: the one sheet
// builder (from headers and rows of cell texts, or from (header, cells)
// columns whose cells may be any value), the config sheet with its nine tuning keys,
// and the loader pointed at a SpecData resource made of the given sheets
// (every other table of the resource empty) for as long as it lives.
//
//   testsupport::MemorySheets sheets({{"SpecConfig", testsupport::ConfigSheet()},
//                                     {"SpecStage", testsupport::Sheet({"id:int", ...}, {{"10000", ...}})}});
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/specdata/SheetLoader.hpp"
#include "game/specdata/SpecTables.hpp"

namespace testsupport {

using game::SheetJson;
using Row = std::vector<std::string>;
using Column = std::pair<std::string, std::vector<SheetJson>>;

// A sheet from (header, cells) columns, in column order.
inline SheetJson Sheet(const std::vector<Column>& columns) {
    SheetJson sheet = SheetJson::object();
    for (const auto& [header, cells] : columns)
        sheet[header] = cells;
    return sheet;
}

// A sheet from its headers ("name:type") and rows of cell texts.
inline SheetJson Sheet(const std::vector<std::string>& headers, const std::vector<Row>& rows) {
    SheetJson sheet = SheetJson::object();
    for (size_t c = 0; c < headers.size(); ++c) {
        SheetJson cells = SheetJson::array();
        for (const Row& r : rows)
            cells.push_back(r.at(c));
        sheet[headers[c]] = cells;
    }
    return sheet;
}

// The sheet with the table's columns after the ones it has added, each cell
// its type's plain value ("0", "", "false"; an enumeration's member 0), so
// that a test names only the columns it means. A sheet without columns stays
// as it is.
template <class T> SheetJson CompleteSheet(SheetJson sheet) {
    if (!sheet.is_object() || sheet.empty()) return sheet;
    const size_t rows = sheet.begin()->is_array() ? sheet.begin()->size() : 0;
    const auto& columns = T::ColumnList().columns;
    for (size_t c = sheet.size(); c < columns.size(); ++c) {
        const auto kind = columns[c].type.kind;
        const char* plain = kind == game::SheetFieldKind::String ? ""
                            : kind == game::SheetFieldKind::Bool ? "false"
                                                                 : "0";
        sheet[columns[c].name + ":" + game::SheetTypeName(columns[c].type)] =
            std::vector<SheetJson>(rows, SheetJson(plain));
    }
    return sheet;
}

// CompleteSheet for the table of this sheet name (other names unchanged).
inline SheetJson CompleteSheet(std::string_view sheetName, SheetJson sheet) {
    game::ForEachSpecTable([&]<class T>() {
        if (T::SheetName == sheetName) sheet = CompleteSheet<T>(std::move(sheet));
    });
    return sheet;
}

// CompleteSheet for every sheet of a collection (sheet name -> sheet).
inline SheetJson CompleteSheets(SheetJson sheets) {
    for (auto it = sheets.begin(); it != sheets.end(); ++it)
        it.value() = CompleteSheet(it.key(), std::move(it.value()));
    return sheets;
}

// The config sheet with every tuning key the game manager needs.
inline SheetJson ConfigSheet(int orderWaitTime = 60, const std::string& pickSpeed = "0.05") {
    return Sheet({"id:string", "value:string"}, {{"CUSTOMER_ORDER_WAIT_TIME", std::to_string(orderWaitTime)},
                                                 {"AD_BUFF_ITEM_SPAWN_TIME", "180"},
                                                 {"AD_BUFF_ITEM_DURATION", "180"},
                                                 {"AD_MONEY_ITEM_SPAWN_TIME", "300"},
                                                 {"LEVELUP_STAR", "10"},
                                                 {"TREE_UNLOCK", "3"},
                                                 {"AD_MONEY_ITEM_VALUE", "5"},
                                                 {"ITEM_PICK_SPEED", pickSpeed},
                                                 {"MONEY_SPAWN_DELAY", "0.02"}});
}

using SheetReader = std::function<std::optional<std::string>(std::string_view resourceName)>;

// Serves the sheet loader's resources from `reader` until an empty reader
// gives the data files back.
inline void ServeSheets(SheetReader reader) {
    struct Served final : game::ISheetResources {
        SheetReader read;
        std::optional<std::string> Read(std::string_view name) override { return read(name); }
    };
    static Served served;
    served.read = std::move(reader);
    game::SheetLoader::SetResources(served.read ? &served : nullptr);
}

// Loads every table from a SpecData resource of the given sheets; unloads
// them and forgets the resource when it goes.
class MemorySheets {
public:
    explicit MemorySheets(std::map<std::string, SheetJson> sheets) {
        SheetJson collection = SheetJson::object();
        game::ForEachSpecTable([&collection]<class T>() {
            if (T::ResourceName == "SpecData") collection[std::string(T::SheetName)] = SheetJson::object();
        });
        for (auto& [name, sheet] : sheets)
            collection[name] = CompleteSheet(name, std::move(sheet));
        const std::string text = SheetJson{{"jsonObject", collection}}.dump();
        game::SheetLoader::UnloadAllTables();
        ServeSheets([text](std::string_view name) -> std::optional<std::string> {
            if (name == "SpecData") return text;
            return std::nullopt;
        });
        game::SheetLoader::LoadAllTables();
    }
    ~MemorySheets() {
        ServeSheets({});
        game::SheetLoader::UnloadAllTables();
    }
    MemorySheets(const MemorySheets&) = delete;
    MemorySheets& operator=(const MemorySheets&) = delete;
};

} // namespace testsupport
