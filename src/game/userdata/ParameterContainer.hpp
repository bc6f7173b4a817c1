#pragma once
// An integer table keyed by parameter type: the final stats the game reads
// (UserDataManager::Parameter()) and the own sums of the upgrade and tree parts.
// A new table has no entries; Clear fills every key with 0.
#include <map>

#include "game/specdata/SpecEnums.hpp"

namespace game {

class ParameterContainer {
public:
    // Reads or writes one value (a missing key reads as 0 and is added).
    int& operator[](PARAMETER_TYPE type) { return _values[type]; }
    int operator[](PARAMETER_TYPE type) const;
    bool Has(PARAMETER_TYPE type) const { return _values.count(type) != 0; }
    size_t Count() const { return _values.size(); }

    // Empties the table, then sets every parameter type to 0.
    void Clear();
    // Adds the other table's value of every parameter type to this one's.
    void Add(const ParameterContainer& other);
    // Adds each parameter row's base value; types without a row keep theirs.
    void SetDefaultValue();

private:
    std::map<PARAMETER_TYPE, int> _values;
};

} // namespace game
