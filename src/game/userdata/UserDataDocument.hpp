#pragma once
// The save document: the whole container as one compact JSON object, members
// in a fixed order, records holding ids, flags and counters only (their table
// rows are looked up again after every read).
//
// A reader matches members by name, ignores members it does not know and
// keeps the constructor's default for a member that is missing (or null). A
// text that is not JSON, or a member of the wrong JSON type or out of range,
// fails with UserDataFormatError naming the member ("Building.Buildings[3].Level").
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/userdata/UserDataContainer.hpp"

namespace game {

class UserDataFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UserDataDocument {
public:
    static nlohmann::ordered_json ToJson(const UserDataContainer& data);
    static std::string Write(const UserDataContainer& data) { return ToJson(data).dump(); }
    // A container read from the text, its records' table rows attached; not initialised.
    static std::unique_ptr<UserDataContainer> Read(const std::string& text);
};

} // namespace game
