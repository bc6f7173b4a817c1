#pragma once
// The boot's check that the data sheets agree with each other, run once the
// tables are loaded and the ones the game cannot play without have rows
// (SpecDataManager::CheckRequiredTables): every reference from one sheet to another names a row
// that exists and is of the kind it must be, over every stage, so that data
// the game cannot play stops the boot instead of a stage that leads nowhere.
//
//   DataProblems problems;
//   SpecDataCheck::Check(problems);   // each problem names file, sheet, column and row
//
// Stops: level rows of an unknown building or with gaps, conditions, products
// and inputs that name no row, a worker house whose upgrade or grades are
// missing, guide steps whose targets are not (yet) there, upgrade levels of
// an unknown upgrade, a producer level without its demand row, an item type
// or parameter without its row, ids that must equal positions.
// Warnings (the game goes on and shows the key): a text the sheets name that
// the localisation sheet does not have.
#include "game/specdata/DataProblems.hpp"

namespace game {

class SpecDataCheck {
public:
    static void Check(DataProblems& problems);
};

} // namespace game
