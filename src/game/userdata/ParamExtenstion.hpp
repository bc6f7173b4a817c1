#pragma once
// Display texts of parameters: the localised name and the value text (a whole
// percentage for rate parameters).
#include <string>
#include <string_view>
#include <utility>

#include "game/specdata/SpecEnums.hpp"

namespace game {

class ParamExtenstion {
public:
    // The localised text keyed by the parameter row's parameter name.
    static std::string GetParameterName(PARAMETER_TYPE type);
    // "{0:N0}%" for a rate parameter, else "{0}", filled with the value.
    static std::string GetParameterValue(PARAMETER_TYPE type, float value);
    // `format` filled with the name (0) and the value text (1).
    static std::string GetParameterNameValue(const std::pair<PARAMETER_TYPE, float>& parameter,
                                             std::string_view format);
};

} // namespace game
