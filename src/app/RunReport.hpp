#pragma once
// What a run did, for checking a data change without writing a test: the
// current stage's buildings and the counter's current demand, one line each.
//
//   report: scene=Farm_10000 buildings=12
//   building id=10001 name="Tomato Field" pad=shown open=yes level=0
//   demand item=TOMATO sells=yes min=1 max=3 weight=10
//
// Read from the game's registries of the world that is current; a run that
// has not reached a stage reports no buildings.
#include <string>

namespace app {

std::string StageReport();
// "K/T": the open buildings of the current stage out of all of them ("0/0" before a stage).
std::string OpenBuildingsText();

} // namespace app
