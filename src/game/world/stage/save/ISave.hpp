#pragma once
// A world object whose state is kept in a save slot: it hands its payload text
// to the save and takes it back when it registers. Payloads are records with
// a field list (SlotRecords.hpp), read and written by SaveRecord.
#include <string>

#include "game/userdata/SaveFields.hpp"

namespace game {

class ISave {
public:
    virtual ~ISave() = default;
    // The stored payload (never empty when called); what had to be repaired,
    // or that it names ids the game's data does not have, goes to `report`.
    virtual void Load(const std::string& payload, ReadReport& report) = 0;
    virtual std::string Save() = 0;
};

} // namespace game
