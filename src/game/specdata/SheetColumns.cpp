/*
 * Splits sheet headers, resolves column types, and turns single cells into C++ values and back
 * into text. ParseSheetHeader cuts a header into name and type part, and ResolveSheetType maps
 * that part to a kind. The cell readers then convert one JSON cell each and report through a
 * CellOutcome instead of throwing, so the caller decides what a refused cell means. The four
 * number readers share ReadNumber and differ in the parser and the wording they pass in. Nothing
 * here keeps state between calls.
 */
#include "game/specdata/SheetColumns.hpp"

#include "engine/text/Format.hpp"
#include "engine/text/Parse.hpp"

namespace game {

namespace {

struct ScalarName {
    std::string_view name;
    SheetFieldKind kind;
};

// Type names are case-sensitive.
constexpr ScalarName kScalarNames[] = {
    {"int", SheetFieldKind::Int},       {"Int", SheetFieldKind::Int},
    {"Int32", SheetFieldKind::Int},     {"float", SheetFieldKind::Float},
    {"Float", SheetFieldKind::Float},   {"string", SheetFieldKind::String},
    {"String", SheetFieldKind::String}, {"bool", SheetFieldKind::Bool},
    {"Bool", SheetFieldKind::Bool},     {"BOOL", SheetFieldKind::Bool},
    {"long", SheetFieldKind::Long},     {"Long", SheetFieldKind::Long},
    {"double", SheetFieldKind::Double}, {"Double", SheetFieldKind::Double},
};

// The search resumes where the last match was cut out, so a match that forms across the cut stays:
// removing "ab" from "aabb" leaves "ab". `what` must not be empty, because an empty match erases
// nothing and the loop would not end.
std::string RemoveAll(std::string text, std::string_view what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

// A number cell: text (or null, which fails like an empty cell).
const std::string* NumberCellText(const SheetJson& cell, CellOutcome& outcome) {
    // Null and non-text cells differ in severity: null is a value-parse failure, while a bare JSON
    // number such as 12 is fatal. Numbers have to arrive as text, "12".
    if (cell.is_null()) {
        outcome = {CellStatus::ValueParseFailure, "the cell is empty (null)"};
        return nullptr;
    }
    if (!cell.is_string()) {
        outcome = {CellStatus::Fatal, "the cell is not text"};
        return nullptr;
    }
    return cell.get_ptr<const std::string*>();
}

// `out` is written after a successful parse and not before, so a refused cell leaves the field as
// it was. The untouched `outcome` returned at the end is Ok by default.
template <class T, class Parse>
CellOutcome ReadNumber(const SheetJson& cell, T& out, Parse parse, const char* what) {
    CellOutcome outcome;
    const std::string* text = NumberCellText(cell, outcome);
    if (!text) return outcome;
    auto value = parse(*text);
    if (!value) return {CellStatus::ValueParseFailure, "'" + *text + "' is not " + what};
    out = *value;
    return outcome;
}

} // namespace

std::string SheetTypeName(const SheetColumnType& type) {
    switch (type.kind) {
    case SheetFieldKind::Int:
        return "int";
    case SheetFieldKind::Float:
        return "float";
    case SheetFieldKind::String:
        return "string";
    case SheetFieldKind::Bool:
        return "bool";
    case SheetFieldKind::Long:
        return "long";
    case SheetFieldKind::Double:
        return "double";
    case SheetFieldKind::Enum:
        return "Enum<" + std::string(type.enumName) + ">";
    }
    // Reached only by a kind outside the enumeration, since each enumerator returns above.
    return "?";
}

// "id : int" becomes "id:int" and gives the name "id" and the type "int". An empty name or type
// part is let through here; an empty type then fails in ResolveSheetType.
std::optional<SheetHeader> ParseSheetHeader(std::string_view header) {
    std::string text = RemoveAll(std::string(header), " ");
    size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    SheetHeader out;
    out.name = text.substr(0, colon);
    size_t end = text.find(':', colon + 1);
    // The type ends at a second colon and the rest is dropped. For "id:int:x" the colons sit at 2
    // and 6, so the length is 6 - 2 - 1 = 3, which is "int".
    out.type = text.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
    return out;
}

std::optional<SheetColumnType> ResolveSheetType(std::string_view typePart) {
    for (const auto& s : kScalarNames)
        if (s.name == typePart) return SheetColumnType{s.kind, {}};
    // "Enum<ITEM_TYPE>" is reduced to "ITEM_TYPE", and a bare name passes through unchanged, so
    // both spellings meet the same lookup.
    std::string name = RemoveAll(RemoveAll(std::string(typePart), "Enum<"), ">");
    // The result carries `e`, a view from the list, and not one of the local `name`, whose
    // characters are gone after the return.
    for (std::string_view e : kSheetEnumNames)
        if (e == name) return SheetColumnType{SheetFieldKind::Enum, e};
    return std::nullopt;
}

std::optional<bool> BoolType::Read(const std::string* text) {
    if (!text) return false;
    return engine::ParseBool(*text);
}

CellOutcome ReadIntCell(const SheetJson& cell, int32_t& out) {
    return ReadNumber(
        cell, out, [](std::string_view t) { return engine::ParseInt(t); }, "a 32-bit integer");
}
CellOutcome ReadLongCell(const SheetJson& cell, int64_t& out) {
    return ReadNumber(
        cell, out, [](std::string_view t) { return engine::ParseInt64(t); }, "a 64-bit integer");
}
CellOutcome ReadFloatCell(const SheetJson& cell, float& out) {
    return ReadNumber(
        cell, out, [](std::string_view t) { return engine::ParseFloat(t); }, "a decimal number");
}
CellOutcome ReadDoubleCell(const SheetJson& cell, double& out) {
    return ReadNumber(
        cell, out, [](std::string_view t) { return engine::ParseDouble(t); }, "a decimal number");
}

// Null is a valid way to write an empty text here, unlike in number and enumeration cells.
CellOutcome ReadStringCell(const SheetJson& cell, std::string& out) {
    if (cell.is_null()) {
        out.clear();
        return CellOutcome::Ok();
    }
    if (!cell.is_string()) return {CellStatus::Fatal, "the cell is not text"};
    out = cell.get<std::string>();
    return CellOutcome::Ok();
}

// Null becomes a null pointer, which BoolType::Read takes as false. Other text that does not parse
// is fatal, where a bad number would be a value-parse failure.
CellOutcome ReadBoolCell(const SheetJson& cell, bool& out) {
    if (!cell.is_null() && !cell.is_string()) return {CellStatus::Fatal, "the cell is not text"};
    auto value = BoolType::Read(cell.is_null() ? nullptr : cell.get_ptr<const std::string*>());
    if (!value) return {CellStatus::Fatal, "expected true or false"};
    out = *value;
    return CellOutcome::Ok();
}

// Both ends belong to the range: with 0 to 10, the value 10 passes and 10.5 is refused.
CellOutcome CheckSheetRange(double value, double min, double max) {
    // A NaN compares false both ways and is refused too.
    if (value >= min && value <= max) return CellOutcome::Ok();
    return {CellStatus::ValueParseFailure, "the value lies outside the column's range " +
                                               engine::DoubleToString(min) + " to " +
                                               engine::DoubleToString(max)};
}

std::string WriteCell(int32_t value) {
    return std::to_string(value);
}
std::string WriteCell(int64_t value) {
    return std::to_string(value);
}
std::string WriteCell(float value) {
    return engine::FloatToString(value);
}
std::string WriteCell(double value) {
    return engine::DoubleToString(value);
}
std::string WriteCell(const std::string& value) {
    return value;
}
std::string WriteCell(bool value) {
    return BoolType::Write(value);
}

// The added quotes tell the text "5" from the bare number 5 in a message. Characters inside the
// text are not escaped.
std::string CellText(const SheetJson& cell) {
    if (cell.is_string()) return "\"" + cell.get<std::string>() + "\"";
    return cell.dump();
}

namespace detail {

// The result is a view and not a copy, so the cell must outlive it.
std::optional<std::string_view> EnumCellText(const SheetJson& cell, CellOutcome& outcome) {
    if (!cell.is_string()) {
        outcome = {CellStatus::Fatal, cell.is_null() ? "the cell is empty (null)" : "the cell is not text"};
        return std::nullopt;
    }
    return engine::Trim(*cell.get_ptr<const std::string*>());
}

// Empty text counts as no digits, so ReadEnumCell looks it up as a name instead of reading it as
// member number 0. A sign is no digit either, so "-1" also goes to the name lookup.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace detail

} // namespace game
