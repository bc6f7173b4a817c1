#pragma once
// Base of every data table. A table is a row class that derives from
// SpecTable<Row, Key>, names its sheet and resource, and declares its columns
// once, in the order in which the sheet's columns fill them:
//
//   class SpecStage : public SpecTable<SpecStage, int> {
//   public:
//       static constexpr std::string_view SheetName = "SpecStage";
//       static constexpr std::string_view ResourceName = "SpecData";
//       static constexpr std::string_view spreadSheetID = SPEC_DATA_SPREADSHEET_ID;
//       static constexpr std::string_view sheetID = "1286003464";
//       int id = 0;
//       std::string farmName;
//       template <class F> static void Columns(F& f) {
//           f.Key("id", &SpecStage::id).Column("farmName", &SpecStage::farmName);
//       }
//   };
//
//   for (const SpecStage* stage : SpecStage::GetList()) ...
//   if (const SpecStage* s = SpecStage::Find(10000)) ...
//
// Each table also names where its sheet lives online (`spreadSheetID`, and
// `sheetID`, its tab number) for the online operations LoadFromGoogle and
// Write, which talk to SheetLoader::SheetService(); the game never calls them.
//
// The statics hold the rows in file order and by key. Rows are made once and
// never changed or freed for the life of the process, so a row pointer kept by
// any other part stays valid even if a table is reloaded.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/specdata/ISheetService.hpp"
#include "game/specdata/SheetColumns.hpp"
#include "game/specdata/SheetLoader.hpp"

namespace game {

// The values a number column may hold: a cell outside them is refused like a
// cell that is not a number, so that no later sum or product of the game's
// arithmetic can overflow on a typing slip (a price of 2147483647).
struct SheetRange {
    double min;
    double max;
};

// The ranges the tables give their number columns.
inline constexpr SheetRange kMoneyRange{0, 100'000'000}; // prices, costs, experience, awards
inline constexpr SheetRange kValueRange{0, 1'000'000};   // ids, seconds and amounts of level rows
inline constexpr SheetRange kSmallRange{0, 1000};        // levels, order sizes, parameter values

template <class Row> struct SheetColumnBinding {
    std::string name;
    SheetColumnType type;
    std::function<CellOutcome(Row&, const SheetJson&)> read;
    std::function<std::string(const Row&)> write;
};

// Collects a row class's column declarations.
template <class Row> class SheetColumnList {
public:
    // The key column: always the first.
    template <class M> SheetColumnList& Key(const char* name, M Row::*member) {
        static_assert(std::is_same_v<M, typename Row::KeyType>, "the key column has the table's key type");
        keyOf = [member](const Row& row) { return row.*member; };
        return Column(name, member);
    }

    template <class M> SheetColumnList& Column(const char* name, M Row::*member) {
        static_assert(!std::is_enum_v<M> || SheetEnum<M>::marked,
                      "only sheet enumerations can type a column");
        columns.push_back(
            {name, SheetField<M>::type,
             [member](Row& row, const SheetJson& cell) { return SheetField<M>::Read(cell, row.*member); },
             [member](const Row& row) { return SheetField<M>::Write(row.*member); }});
        return *this;
    }

    // A number column whose cells must lie within `range`.
    template <class M> SheetColumnList& Column(const char* name, M Row::*member, SheetRange range) {
        static_assert(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>, "only numbers have a range");
        Column(name, member);
        columns.back().read = [member, range](Row& row, const SheetJson& cell) {
            CellOutcome outcome = SheetField<M>::Read(cell, row.*member);
            if (outcome.status == CellStatus::Ok)
                outcome = CheckSheetRange(row.*member, range.min, range.max);
            return outcome;
        };
        return *this;
    }

    std::vector<SheetColumnBinding<Row>> columns;
    std::function<typename Row::KeyType(const Row&)> keyOf;
};

template <class Row, class Key> class SpecTable {
public:
    using KeyType = Key;
    using List = std::vector<const Row*>;
    using Map = std::map<Key, const Row*, std::less<>>;
    struct Rows {
        List list;
        Map map;
    };

    // Set once a load has run to its end.
    static inline bool isLoaded = false;

    // Reads the table's resource and loads the sheet from it, unless the table
    // is loaded already and no reload is asked for. A missing resource changes
    // nothing; a fatal data error throws SpecDataError.
    static void Load(bool forceReload) {
        if (isLoaded && !forceReload) return;
        auto text = SheetLoader::ReadResource(Row::ResourceName);
        if (!text) return;
        SheetJson sheets = SheetLoader::ParseResource(Row::ResourceName, *text);
        CommonLoad(sheets, forceReload);
        isLoaded = true;
    }

    // Loads from a resource's parsed sheet collection (the boot's shared parse).
    static void LoadFrom(const SheetJson& sheets, bool forceReload) {
        if (isLoaded && !forceReload) return;
        CommonLoad(sheets, forceReload);
        isLoaded = true;
    }

    // Builds the rows from the table's sheet and stores them when the table was
    // not loaded before or a reload is asked for. Both empty when the sheet has
    // no columns (not stored); nothing after a value-parse failure (logged).
    // `source` names where the sheets came from in messages (the resource's
    // file when empty).
    static std::optional<Rows> CommonLoad(const SheetJson& sheets, bool forceReload,
                                          const std::string& source = {});

    static const List& GetList() {
        if (!isLoaded) Load(false);
        return _list;
    }
    static const Map& GetDictionary() {
        if (!isLoaded) Load(false);
        return _map;
    }
    // The row with this key from GetDictionary, or nothing.
    template <class K> static const Row* Find(const K& key) {
        const Map& map = GetDictionary();
        auto it = map.find(key);
        return it == map.end() ? nullptr : it->second;
    }

    // Asks the spreadsheet service for the table's whole spreadsheet and loads
    // the answer's sheet as CommonLoad does, storing the rows when the table
    // was not loaded or `updateCurrentData` is set. `onLoaded` then gets the
    // rows it built (both null after a value-parse failure). A failed request
    // or bad sheet data goes to OnError, and onLoaded is not called.
    using LoadedCallback = std::function<void(const List* list, const Map* map)>;
    static void LoadFromGoogle(LoadedCallback onLoaded, bool updateCurrentData) {
        SheetLoader::SheetService().GetSpreadsheet(
            Row::spreadSheetID,
            [onLoaded = std::move(onLoaded), updateCurrentData](const SheetJson& sheets) {
                std::optional<Rows> rows;
                try {
                    rows = CommonLoad(sheets, updateCurrentData,
                                      "spreadsheet " + std::string(Row::spreadSheetID));
                } catch (const SpecDataError& e) {
                    OnError(e.what());
                    return;
                }
                if (onLoaded) onLoaded(rows ? &rows->list : nullptr, rows ? &rows->map : nullptr);
            },
            [](const std::string& error) { OnError(error); });
    }

    // Every column field of a row as cell text, in column order (the key first).
    static std::vector<std::string> RowTexts(const Row& row) {
        std::vector<std::string> texts;
        for (const auto& column : ColumnList().columns)
            texts.push_back(column.write(row));
        return texts;
    }

    // Sends one row to the table's sheet online: the row with the same key is
    // replaced, else the row is added. The service's answer goes to
    // `onWriteCallback`, a failure to OnError.
    static void Write(const Row& row, ISheetService::WriteCallback onWriteCallback) {
        std::vector<std::string> texts = RowTexts(row);
        const std::string key = texts.front();
        SheetLoader::SheetService().WriteRow(Row::spreadSheetID, Row::sheetID, key, texts,
                                             std::move(onWriteCallback),
                                             [](const std::string& error) { OnError(error); });
    }

    // Hands an error of an online operation to the sheet loader's log.
    static void OnError(std::string_view error) {
        SheetLoader::OnError("[SpecData] " + std::string(Row::SheetName) + ": " + std::string(error));
    }

    // Test support: empty and unloaded again (rows already handed out stay valid).
    static void Unload() {
        _list.clear();
        _map.clear();
        _emptiedBy.clear();
        _headers.clear();
        isLoaded = false;
    }

    // The bad number cell that emptied the table for this run ("SpecData sheet
    // SpecBuilding, column 0 'id:int', row 3, cell ..."), or empty.
    static const std::string& EmptiedBy() { return _emptiedBy; }

    // Where a cell of the loaded rows came from, for messages about what it
    // says: "resource SpecData (<path>) sheet SpecGuide, column 3 'flag:int', row 12".
    // Row positions are the rows' places in GetList(), which is file order.
    static std::string CellPlace(size_t column, size_t row) {
        const std::string header = column < _headers.size()               ? _headers[column]
                                   : column < ColumnList().columns.size() ? ColumnList().columns[column].name
                                                                          : std::string("?");
        return _source + " sheet " + std::string(Row::SheetName) + ", column " + std::to_string(column) +
               " '" + header + "', row " + std::to_string(row);
    }
    // The same for the column of field `field` (its declared name) in `row`.
    static std::string CellPlace(std::string_view field, const Row& row) {
        const auto& declared = ColumnList().columns;
        size_t column = 0;
        while (column < declared.size() && declared[column].name != field)
            ++column;
        const auto at = std::find(_list.begin(), _list.end(), &row);
        return CellPlace(column, static_cast<size_t>(at - _list.begin()));
    }

    static const SheetColumnList<Row>& ColumnList() {
        static const SheetColumnList<Row> list = [] {
            SheetColumnList<Row> l;
            Row::Columns(l);
            return l;
        }();
        return list;
    }

private:
    [[noreturn]] static void Fail(const std::string& source, const std::string& message) {
        throw SpecDataError(source + " sheet " + std::string(Row::SheetName) + ": " + message);
    }

    static inline List _list;
    static inline Map _map;
    static inline std::vector<std::unique_ptr<Row>> _keep;
    static inline std::string _emptiedBy;
    static inline std::vector<std::string> _headers;
    static inline std::string _source; // where the rows came from, for CellPlace
};

template <class Row, class Key>
std::optional<typename SpecTable<Row, Key>::Rows>
SpecTable<Row, Key>::CommonLoad(const SheetJson& sheets, bool forceReload, const std::string& source) {
    const auto& fields = ColumnList();
    const std::string from = source.empty() ? SheetLoader::ResourceLabel(Row::ResourceName) : source;
    auto Fail = [&from](const std::string& message) { SpecTable::Fail(from, message); };
    if (!sheets.is_object()) Fail("the sheet collection is not a JSON object");
    auto found = sheets.find(Row::SheetName);
    if (found == sheets.end()) Fail("the sheet is missing");
    const SheetJson& sheet = *found;
    if (!sheet.is_object()) Fail("the sheet is not a JSON object of columns");

    struct Column {
        std::string header;
        const SheetJson* cells;
    };
    std::vector<Column> columns;
    for (auto it = sheet.begin(); it != sheet.end(); ++it) {
        const std::string where = "column " + std::to_string(columns.size()) + " '" + it.key() + "'";
        auto header = ParseSheetHeader(it.key());
        if (!header) Fail(where + ": the header has no ':' between name and type");
        if (!it->is_array()) Fail(where + ": the column is not a list of cells");
        if (columns.size() >= fields.columns.size())
            Fail(where + ": more columns than the table's " + std::to_string(fields.columns.size()) +
                 " fields");
        auto type = ResolveSheetType(header->type);
        if (!type) Fail(where + ": '" + header->type + "' is neither a column type nor a sheet enumeration");
        const auto& field = fields.columns[columns.size()];
        if (!(*type == field.type))
            Fail(where + ": the header's type " + SheetTypeName(*type) + " does not match field '" +
                 field.name + "' of type " + SheetTypeName(field.type));
        columns.push_back({it.key(), &*it});
    }

    Rows rows;
    if (columns.empty()) return rows;
    // Columns fill fields by position: a dropped column would shift every
    // later one onto the wrong field, unseen when their types agree.
    if (columns.size() < fields.columns.size()) {
        const auto& missing = fields.columns[columns.size()];
        Fail("the sheet has " + std::to_string(columns.size()) + " columns and the table " +
             std::to_string(fields.columns.size()) + ": the column for field '" + missing.name + "' (" +
             SheetTypeName(missing.type) +
             ") and any after it are missing, or a column before it was dropped");
    }

    const size_t rowCount = columns[0].cells->size();
    for (size_t j = 1; j < columns.size(); ++j)
        if (columns[j].cells->size() < rowCount)
            Fail("column " + std::to_string(j) + " '" + columns[j].header + "' has " +
                 std::to_string(columns[j].cells->size()) + " cells, fewer than the first column's " +
                 std::to_string(rowCount));

    std::vector<std::unique_ptr<Row>> made;
    made.reserve(rowCount);
    for (size_t r = 0; r < rowCount; ++r) {
        auto row = std::make_unique<Row>();
        for (size_t j = 0; j < columns.size(); ++j) {
            const SheetJson& cell = (*columns[j].cells)[r];
            const auto& field = fields.columns[j];
            CellOutcome outcome = field.read(*row, cell);
            if (outcome.status == CellStatus::Ok) continue;
            const std::string where = from + " sheet " + std::string(Row::SheetName) + ", column " +
                                      std::to_string(j) + " '" + columns[j].header + "', row " +
                                      std::to_string(r) + ", cell " + CellText(cell) + ": " + outcome.reason;
            if (outcome.status == CellStatus::ValueParseFailure) {
                _emptiedBy = where;
                SheetLoader::OnError("[SpecData] A sheet value failed to parse; table " +
                                     std::string(Row::SheetName) + " stays empty for this run");
                SheetLoader::OnError("[SpecData] " + where + " (reader " + SheetTypeName(field.type) + ")");
                return std::nullopt;
            }
            throw SpecDataError(where);
        }
        Key key = fields.keyOf(*row);
        if (rows.map.count(key))
            throw SpecDataError(from + " sheet " + std::string(Row::SheetName) + ", column 0 '" +
                                columns[0].header + "', row " + std::to_string(r) + ", cell " +
                                CellText((*columns[0].cells)[r]) +
                                ": the key is already used by an earlier row");
        rows.list.push_back(row.get());
        rows.map.emplace(std::move(key), row.get());
        made.push_back(std::move(row));
    }
    for (auto& row : made)
        _keep.push_back(std::move(row));

    if (!isLoaded || forceReload) {
        _list = rows.list;
        _map = rows.map;
        _source = from;
        _headers.clear();
        for (const Column& c : columns)
            _headers.push_back(c.header);
        isLoaded = true;
    }
    return rows;
}

} // namespace game
