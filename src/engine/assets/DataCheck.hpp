#pragma once
// Reads every document and clip of the data directory once, so that a broken
// file is found when the game starts rather than when play first reaches it:
//
//   engine::CheckDataFiles(world);   // throws DocumentError naming the file and the field
//
// Checked, in this order: every sprite atlas (atlases/*.json), every template
// (templates/*.json) built as its prototype, which reads every field and every
// template it names, with templates that contain themselves, directly or
// through others, refused; every sound clip (sounds/*.wav); and every scene
// document (scenes/*.json) for its shape. Scenes are built only when loaded;
// CheckSceneBuilds reads one as its load would.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.hpp"

namespace engine {

class DocumentLibrary;

void CheckDataFiles(World& world);

// The documents CheckDataFiles reads (every atlas, template and scene,
// relative to the data directory), in the order it reads them. A preload of
// them started before the check has them parsed by the time it asks.
std::vector<std::string> CheckedDocuments(const DocumentLibrary& docs);

// Only the templates: their nesting (no template may contain itself) and their
// prototypes. Throws DocumentError.
void CheckTemplates(World& world);

// A scene read as its load would read it, without building anything: every
// object, every setting the scene gives (its own objects' and the ones it
// gives the templates it places), every path. The templates' own settings are
// taken as checked by CheckTemplates (CheckDataFiles). Throws DocumentError
// naming the file, object and field.
void CheckSceneBuilds(World& world, std::string_view name);

} // namespace engine
