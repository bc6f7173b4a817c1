/*
 * Serves spreadsheets from JSON files, one per spreadsheet id. Both operations turn the id into a
 * path with DocumentPath, read the whole file and have SheetLoader::ParseResource check it; a
 * failed step is reported through onError, otherwise onAnswer runs before the call returns.
 * WriteRow edits the parsed document in memory and saves it through WriteWhole as its last step,
 * so a refused row leaves the file as it was. No document is kept between calls.
 */
#include "game/specdata/LocalSheetService.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/assets/TextResources.hpp"
#include "game/specdata/SheetLoader.hpp"

namespace game {

namespace {

bool IsSpreadsheetIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Replaces the file in one step, so that a failed write leaves the old one.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    // The temporary file lies beside the target, so the rename stays within one directory and need
    // not copy between file systems.
    const std::string temp = path + ".writing";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so the test below also catches a write that fails only at
        // the end, as on a full disk.
        out.close();
        if (!out) {
            error = "cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built before the clean-up, because remove overwrites ec.
        error = "cannot replace " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace

LocalSheetService::LocalSheetService(std::string directory) : _directory(std::move(directory)) {}

// A directory given to the constructor wins. Otherwise the loader's data directory is asked at
// each call, so a later change of it is followed; an empty result means there is neither.
std::string LocalSheetService::Directory() const {
    if (!_directory.empty()) return _directory;
    const std::string data = SheetLoader::DataDirectory();
    return data.empty() ? std::string() : (std::filesystem::path(data) / "sheets").string();
}

std::optional<std::string> LocalSheetService::DocumentPath(std::string_view spreadSheetID,
                                                           std::string* error) const {
    // An empty id fails too; it would otherwise name the file ".json".
    bool valid = !spreadSheetID.empty();
    for (char c : spreadSheetID)
        valid = valid && IsSpreadsheetIdChar(c);
    if (!valid) {
        if (error) *error = "'" + std::string(spreadSheetID) + "' is not a spreadsheet id";
        return std::nullopt;
    }
    const std::string dir = Directory();
    if (dir.empty()) {
        if (error) *error = "there is no directory of local sheet documents";
        return std::nullopt;
    }
    return (std::filesystem::path(dir) / (std::string(spreadSheetID) + ".json")).string();
}

void LocalSheetService::GetSpreadsheet(std::string_view spreadSheetID, SheetsCallback onAnswer,
                                       ErrorCallback onError) {
    std::string error;
    auto path = DocumentPath(spreadSheetID, &error);
    std::optional<std::string> text;
    // Without a path nothing is read and text stays empty, so the one test below covers a bad id
    // as well as an unreadable file.
    if (path) text = engine::TextResources::ReadFile(*path, &error);
    if (!text) {
        if (onError) onError("Spreadsheet " + std::string(spreadSheetID) + " not read: " + error);
        return;
    }
    SheetJson sheets;
    try {
        sheets = SheetLoader::ParseResource("spreadsheet " + std::string(spreadSheetID), *text);
    } catch (const SpecDataError& e) {
        if (onError) onError(e.what());
        return;
    }
    // Called outside the try, so that a SpecDataError thrown by the caller's action is not
    // reported as a bad document.
    if (onAnswer) onAnswer(sheets);
}

void LocalSheetService::WriteRow(std::string_view spreadSheetID, std::string_view sheetID,
                                 std::string_view key, const std::vector<std::string>& texts,
                                 WriteCallback onAnswer, ErrorCallback onError) {
    const std::string name = "spreadsheet " + std::string(spreadSheetID);
    auto fail = [&](const std::string& why) {
        if (onError) onError("Row '" + std::string(key) + "' not written to " + name + ": " + why);
    };
    std::string error;
    auto path = DocumentPath(spreadSheetID, &error);
    std::optional<std::string> text;
    if (path) text = engine::TextResources::ReadFile(*path, &error);
    if (!text) return fail(error);

    // The whole document, "sheetIDs" included; the check refuses doubled names.
    SheetJson doc;
    try {
        // ParseResource returns the sheets alone, so the text is parsed a second time to keep the
        // other members, and the checked sheets then replace "jsonObject".
        SheetJson sheets = SheetLoader::ParseResource(name, *text);
        doc = SheetJson::parse(*text);
        doc["jsonObject"] = std::move(sheets);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    const auto ids = doc.find("sheetIDs");
    if (ids == doc.end() || !ids->is_object()) return fail("the document has no \"sheetIDs\"");
    std::string sheetName;
    // Tab numbers are compared as text: "0" matches "0", but a JSON number 0 is passed over. If
    // two sheets share a number, the last one visited is taken.
    for (auto it = ids->begin(); it != ids->end(); ++it)
        if (it->is_string() && it->get_ref<const std::string&>() == sheetID) sheetName = it.key();
    if (sheetName.empty()) return fail("no sheet has the tab number " + std::string(sheetID));
    auto sheet = doc["jsonObject"].find(sheetName);
    // An empty sheet is refused because the key column is taken from begin() below.
    if (sheet == doc["jsonObject"].end() || !sheet->is_object() || sheet->empty())
        return fail("the sheet " + sheetName + " has no columns");
    for (auto& column : *sheet)
        if (!column.is_array()) return fail("a column of the sheet " + sheetName + " is not a list of cells");

    // The row whose key cell matches, else a new row after the last.
    SheetJson& keys = sheet->begin().value();
    // The size of the key column stands for no match. With the keys "A" and "B", the key "B" gives
    // row 1 and "C" gives row 2, a new row; of doubled keys the first is updated.
    size_t row = keys.size();
    for (size_t r = 0; r < keys.size(); ++r)
        if (keys[r].is_string() && keys[r].get_ref<const std::string&>() == key) {
            row = r;
            break;
        }
    // Settled before the loop, since writing a new row makes the key column itself grow and the
    // comparison would then turn false.
    const bool added = row == keys.size();
    size_t j = 0;
    for (auto& column : *sheet) {
        // A column past the texts keeps its cell; a new row gets an empty one.
        if (j >= texts.size() && !added) continue;
        const std::string cell = j < texts.size() ? texts[j] : std::string();
        // A short column is filled up so that its cell lands in the right row: with 3 cells and
        // row 5, empty cells go in at 3 and 4 and the text at 5.
        while (column.size() < row)
            column.push_back("");
        if (column.size() == row)
            column.push_back(cell);
        else
            column[row] = cell;
        ++j;
    }
    if (!WriteWhole(*path, doc.dump(2), error)) return fail(error);
    // The row in the answer counts cells from 0, without the column header.
    if (onAnswer)
        onAnswer((added ? "added row " : "updated row ") + std::to_string(row) + " of sheet " + sheetName);
}

} // namespace game
