#pragma once
// The boot's check that the scenes and templates agree with the data sheets,
// over every stage, run after the sheets' own check:
//
//   DataProblems problems;
//   StageDataCheck::Check(world, problems);
//
// Stops (each names the scene or template file with its object and field, or
// the sheet, column and row):
//   - a stage whose scene is missing or does not build;
//   - a stage scene's building list (StageBuildingHelper _buildings) that
//     leaves out a building row of the stage, names an object that is no
//     building, or a building whose id is not a row of the stage, or places a
//     row as another kind of building than its type;
//   - a farm product without its level-0 field template, a factory product
//     without its factory template (GameInit's BuildingManager);
//   - an item type without its item catalogue entry, icon or model, and a
//     crop with ad pickup goods whose entry has no ad pickup template.
// Warnings (the game goes on): a farm level without its own field template,
// which grows on the field of the level below.
//
// Scenes are read as documents: only the current stage's is built, when the
// game enters it.
#include "engine/core/World.hpp"
#include "game/specdata/DataProblems.hpp"

namespace game {

class StageDataCheck {
public:
    static void Check(engine::World& world, DataProblems& problems);
};

} // namespace game
