/*
 * Ties the saved parts together and derives the final parameter table from them. Each part gets
 * its owner on construction; Initialize then sets the parts up and connects the parameter parts,
 * so that a change in one rebuilds the table and tells the listeners.
 */
#include "game/userdata/UserDataContainer.hpp"

#include <algorithm>

namespace game {

UserDataContainer::UserDataContainer() {
    for (UserDataBase* part : std::initializer_list<UserDataBase*>{&Currency, &Building, &Upgrade, &Guide,
                                                                   &Shop, &Buff, &Stage, &Level, &Tree})
        part->_owner = this;
}

void UserDataContainer::Initialize() {
    _parts = {&Currency, &Building, &Stage, &Upgrade, &Guide, &Shop, &Buff, &Level, &Tree};
    _paramParts.clear();
    // Dropping the old connections first keeps a second Initialize from rebuilding the table twice
    // for one change.
    _partCalculations.clear();
    for (UserDataBase* part : _parts) {
        part->Initialize();
        if (auto* paramPart = dynamic_cast<ParameterDataBase*>(part)) {
            _partCalculations.push_back(paramPart->OnCalculate.Connect([this] { CalculateParam(); }));
            _paramParts.push_back(paramPart);
        }
    }
    CalculateParam();
}

void UserDataContainer::CalculateParam() {
    // Starting from an empty table keeps earlier sums from being added again.
    ParamContainer.Clear();
    ParamContainer.SetDefaultValue();
    ParamContainer.Add(Upgrade.ParamContainer);
    ParamContainer.Add(Tree.ParamContainer);
    OnParamChange.Emit();
}

void UserDataContainer::CalculateAll() {
    for (ParameterDataBase* part : _paramParts)
        part->CalculateParam();
    CalculateParam();
}

void UserDataContainer::Retire() {
    Buff.Retire();
    OnParamChange.DisconnectAll();
}

} // namespace game
