#pragma once
// The save document: the whole container as one compact JSON object, members
// in a fixed order, records holding ids, flags and counters only (their table
// rows are looked up again after every read). Reader and writer both walk the
// records' field lists (SaveFields.hpp), so the stored names are spelled once.
//
// A reader matches members by name, ignores members it does not know and
// keeps the constructor's default for a member that is missing (or null).
//
// Damage is handled as close to it as possible:
// - a value of the right type that the game could not have produced (a level
//   past its table, a negative amount, an unknown stage, a time past the
//   clock's range) is repaired to the nearest sound value;
// - a record whose id was already read is left out;
// - a part that cannot be read (a member of the wrong JSON type) falls back
//   to the part's default, while the other parts load;
// each is reported in the ReadReport, one line naming the member's path
// ("Building.Buildings[3].Level"). Only a text that is not a JSON object, or
// that is past the saved-text limits (size, nesting), fails as a whole with
// UserDataFormatError.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/userdata/UserDataContainer.hpp"

namespace game {

class UserDataFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReadReport {
    // "Level.Level: -3 is out of range; 0 is used", one per repaired value or left-out record.
    std::vector<std::string> repairs;
    // "Currency (Currency.Currencies[0].Amount: expected an integer)", one per part reset to its default.
    std::vector<std::string> resetParts;
    bool Clean() const { return repairs.empty() && resetParts.empty(); }
};

class UserDataDocument {
public:
    // The document as a JSON tree.
    static nlohmann::ordered_json ToJson(const UserDataContainer& data);
    // The document as compact text, the same bytes as ToJson(data).dump(),
    // written without building the tree. The second form replaces `out`'s
    // text and keeps its buffer, so a caller saving often allocates once.
    // Throws nlohmann::json::type_error for a text that is not UTF-8 (`out`
    // is left empty).
    static std::string Write(const UserDataContainer& data);
    static void Write(const UserDataContainer& data, std::string& out);
    // A container read from the text, its records' table rows attached; not
    // initialised. What was repaired or reset goes to `report` when given.
    static std::unique_ptr<UserDataContainer> Read(const std::string& text, ReadReport* report = nullptr);
};

} // namespace game
