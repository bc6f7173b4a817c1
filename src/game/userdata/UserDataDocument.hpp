#pragma once
// The save document: the whole container as one compact JSON object, members
// in a fixed order, records holding ids, flags and counters only (their table
// rows are looked up again after every read). Reader and writer both walk the
// records' field lists (SaveFields.hpp), so the stored names are spelled once.
//
// Reading is SaveRecord's (SaveRecord.hpp): it matches members by name
// (another case is read too), ignores members it does not know, and repairs
// what it cannot use, one ReadReport line each naming the member's path
// ("Building.Buildings[3].Level"): a member missing, null or of another
// type, a value the game could not have produced, a record that is no
// record or whose id was read before, a part or list of another type. Ids
// that the game's data does not have are kept and listed in the report's
// `unknown`. Only a text that is not a JSON object, or that is past the
// saved-text limits (size, nesting), fails as a whole with
// UserDataFormatError.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/userdata/SaveRecord.hpp"
#include "game/userdata/UserDataContainer.hpp"

namespace game {

class UserDataFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
