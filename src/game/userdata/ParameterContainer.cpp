/*
 * Sums integer stats by walking the whole parameter enum. Add and SetDefaultValue accumulate, so a
 * table that is to be recomputed needs Clear first.
 */
#include "game/userdata/ParameterContainer.hpp"

#include "game/specdata/SpecDataManager.hpp"

namespace game {

int ParameterContainer::operator[](PARAMETER_TYPE type) const {
    // Uses find because the map's own [] would insert a key, which a const read cannot do.
    auto it = _values.find(type);
    return it == _values.end() ? 0 : it->second;
}

void ParameterContainer::Clear() {
    _values.clear();
    for (const auto& entry : engine::EnumEntries<PARAMETER_TYPE>())
        _values[entry.value] = 0;
}

void ParameterContainer::Add(const ParameterContainer& other) {
    for (const auto& entry : engine::EnumEntries<PARAMETER_TYPE>())
        _values[entry.value] += other[entry.value];
}

void ParameterContainer::SetDefaultValue() {
    SpecDataManager* specs = SpecDataManager::Instance();
    for (const auto& entry : engine::EnumEntries<PARAMETER_TYPE>())
        if (const SpecParameter* row = specs->GetParameter(entry.value)) _values[entry.value] += row->value;
}

} // namespace game
