#pragma once
// Reads every document and clip of the data directory once, so that a broken
// file is found when the game starts rather than when play first reaches it:
//
//   engine::CheckDataFiles(world);   // throws DocumentError naming the file and the field
//
// Checked, in this order: every sprite atlas (atlases/*.json), every template
// (templates/*.json) read as an instance of it would be (every field, every
// path and every template it names, without building anything), with
// templates that contain themselves, directly or through others, refused;
// every sound clip (sounds/*.wav); and every scene document (scenes/*.json)
// for its shape. Scenes are built only when loaded; CheckSceneBuilds reads
// one as its load would.
#include "engine/core/World.hpp"

namespace engine {

void CheckDataFiles(World& world);

// Only the templates: their nesting (no template may contain itself) and each
// read as an instance of it would be. Throws DocumentError.
void CheckTemplates(World& world);

// A scene read as its load would read it (every field, every path, every
// template it names), without building anything. Throws DocumentError naming
// the file, object and field.
void CheckSceneBuilds(World& world, std::string_view name);

} // namespace engine
