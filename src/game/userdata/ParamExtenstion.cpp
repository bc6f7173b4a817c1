/*
 * Builds a parameter's display texts from its table row; name and value are made separately and
 * then joined through the caller's format.
 */
#include "game/userdata/ParamExtenstion.hpp"

#include "engine/text/Format.hpp"
#include "game/specdata/Localize.hpp"
#include "game/specdata/SpecDataManager.hpp"

namespace game {

std::string ParamExtenstion::GetParameterName(PARAMETER_TYPE type) {
    // Without a row, the enum value's own name serves as the text key.
    const SpecParameter* row = SpecDataManager::Instance()->GetParameter(type);
    return Localize::GetString(engine::EnumToString(row ? row->parameter : type));
}

std::string ParamExtenstion::GetParameterValue(PARAMETER_TYPE type, float value) {
    const SpecParameter* row = SpecDataManager::Instance()->GetParameter(type);
    // The value is not multiplied by 100: 15 shows as 15%.
    if (row && row->isRate) return engine::Format("{0:N0}%", value);
    return engine::Format("{0}", value);
}

std::string ParamExtenstion::GetParameterNameValue(const std::pair<PARAMETER_TYPE, float>& parameter,
                                                   std::string_view format) {
    return engine::Format(format, GetParameterName(parameter.first),
                          GetParameterValue(parameter.first, parameter.second));
}

} // namespace game
