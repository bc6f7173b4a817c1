#pragma once
// How a data sheet's columns are typed and read. A sheet is a JSON object of
// columns ("header" -> array of cell texts, in column order); a header is
// "name:type" (spaces ignored). Each table declares its columns once (see
// SpecTable.hpp); the readers here turn one cell into one field.
//
// Two kinds of bad cell exist: a value-parse failure (an int or float cell that
// is empty, null, not a number or out of range), which empties the table for
// the run, and a fatal data error (bad bool or enumeration cell, bad header,
// short column, duplicate key, ...), which throws SpecDataError.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/specdata/SpecEnums.hpp"

namespace game {

// Sheet documents keep member order: columns fill fields by position.
using SheetJson = nlohmann::ordered_json;

// A fatal data error. The message names the resource, sheet, column, row and
// cell where there are such.
class SpecDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SheetFieldKind { Int, Float, String, Bool, Long, Double, Enum };

struct SheetColumnType {
    SheetFieldKind kind = SheetFieldKind::String;
    std::string_view enumName; // for Enum: the marked enumeration's name
    bool operator==(const SheetColumnType&) const = default;
};

// Human name of a column type ("int", "Enum<ITEM_TYPE>").
std::string SheetTypeName(const SheetColumnType& type);

struct SheetHeader {
    std::string name; // information only
    std::string type; // the type part
};

// Removes every space and splits at colons; nothing when there is no colon.
std::optional<SheetHeader> ParseSheetHeader(std::string_view header);

// The column type a header's type part names: a scalar type name, or a marked
// enumeration (with or without "Enum<...>" around it); nothing otherwise.
std::optional<SheetColumnType> ResolveSheetType(std::string_view typePart);

// The bool column reader, registered under "bool", "Bool" and "BOOL".
class BoolType {
public:
    static bool DefaultValue() { return false; }
    // "true"/"false" in any letter case with blanks around; a null text gives
    // false; anything else is a format error (nothing).
    static std::optional<bool> Read(const std::string* text);
    static std::string Write(bool value) { return value ? "True" : "False"; }
};

enum class CellStatus { Ok, ValueParseFailure, Fatal };

struct CellOutcome {
    CellStatus status = CellStatus::Ok;
    std::string reason; // why the cell was refused
    static CellOutcome Ok() { return {}; }
};

// Cell readers, one per scalar kind.
CellOutcome ReadIntCell(const SheetJson& cell, int32_t& out);
CellOutcome ReadLongCell(const SheetJson& cell, int64_t& out);
CellOutcome ReadFloatCell(const SheetJson& cell, float& out);
CellOutcome ReadDoubleCell(const SheetJson& cell, double& out);
CellOutcome ReadStringCell(const SheetJson& cell, std::string& out);
CellOutcome ReadBoolCell(const SheetJson& cell, bool& out);

// An enumeration cell: a member name exactly as declared (blanks around
// ignored), or decimal digits giving a member's number.
template <class E> CellOutcome ReadEnumCell(const SheetJson& cell, E& out);

// A value-parse failure when `value` lies outside [min, max].
CellOutcome CheckSheetRange(double value, double min, double max);

// A field's cell text, as the readers read it back: numbers in invariant
// notation (floats in their shortest exact form), bools "True"/"False".
std::string WriteCell(int32_t value);
std::string WriteCell(int64_t value);
std::string WriteCell(float value);
std::string WriteCell(double value);
std::string WriteCell(const std::string& value);
std::string WriteCell(bool value);

// The cell as it appears in the file, for messages.
std::string CellText(const SheetJson& cell);

// Field kinds by C++ type.
template <class M, class Enable = void> struct SheetField;

template <> struct SheetField<int32_t> {
    static constexpr SheetColumnType type{SheetFieldKind::Int, {}};
    static CellOutcome Read(const SheetJson& c, int32_t& out) { return ReadIntCell(c, out); }
    static std::string Write(const int32_t& value) { return WriteCell(value); }
};
template <> struct SheetField<int64_t> {
    static constexpr SheetColumnType type{SheetFieldKind::Long, {}};
    static CellOutcome Read(const SheetJson& c, int64_t& out) { return ReadLongCell(c, out); }
    static std::string Write(const int64_t& value) { return WriteCell(value); }
};
template <> struct SheetField<float> {
    static constexpr SheetColumnType type{SheetFieldKind::Float, {}};
    static CellOutcome Read(const SheetJson& c, float& out) { return ReadFloatCell(c, out); }
    static std::string Write(const float& value) { return WriteCell(value); }
};
template <> struct SheetField<double> {
    static constexpr SheetColumnType type{SheetFieldKind::Double, {}};
    static CellOutcome Read(const SheetJson& c, double& out) { return ReadDoubleCell(c, out); }
    static std::string Write(const double& value) { return WriteCell(value); }
};
template <> struct SheetField<std::string> {
    static constexpr SheetColumnType type{SheetFieldKind::String, {}};
    static CellOutcome Read(const SheetJson& c, std::string& out) { return ReadStringCell(c, out); }
    static std::string Write(const std::string& value) { return WriteCell(value); }
};
template <> struct SheetField<bool> {
    static constexpr SheetColumnType type{SheetFieldKind::Bool, {}};
    static CellOutcome Read(const SheetJson& c, bool& out) { return ReadBoolCell(c, out); }
    static std::string Write(const bool& value) { return WriteCell(value); }
};
template <class E> struct SheetField<E, std::enable_if_t<SheetEnum<E>::marked>> {
    static constexpr SheetColumnType type{SheetFieldKind::Enum, SheetEnum<E>::name};
    static CellOutcome Read(const SheetJson& c, E& out) { return ReadEnumCell(c, out); }
    // The member's name.
    static std::string Write(const E& value) { return engine::EnumToString(value); }
};

// ---- implementation

namespace detail {
// Trimmed text of a string cell; fatal outcome for null and non-text cells.
std::optional<std::string_view> EnumCellText(const SheetJson& cell, CellOutcome& outcome);
bool AllDigits(std::string_view text);
} // namespace detail

template <class E> CellOutcome ReadEnumCell(const SheetJson& cell, E& out) {
    CellOutcome outcome;
    auto text = detail::EnumCellText(cell, outcome);
    if (!text) return outcome;
    std::optional<E> value;
    if (detail::AllDigits(*text)) {
        long long n = 0;
        for (char ch : *text) {
            n = n * 10 + (ch - '0');
            if (n > 1000000) break;
        }
        for (const auto& entry : engine::EnumEntries<E>())
            if (static_cast<long long>(entry.value) == n) value = entry.value;
    } else {
        value = engine::EnumParse<E>(*text);
    }
    if (!value)
        return {CellStatus::Fatal,
                "'" + std::string(*text) + "' is not a member of " + std::string(SheetEnum<E>::name)};
    out = *value;
    return CellOutcome::Ok();
}

} // namespace game
