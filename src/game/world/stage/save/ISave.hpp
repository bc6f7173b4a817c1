#pragma once
// A world object whose state is kept in a save slot: it hands its payload text
// to the save and takes it back when it registers.
#include <string>

namespace game {

class ISave {
public:
    virtual ~ISave() = default;
    // The stored payload (never empty when called).
    virtual void Load(const std::string& payload) = 0;
    virtual std::string Save() = 0;
};

} // namespace game
