#pragma once
// Reads and parses JSON files of the data directory side by side, so that the
// library's LoadJson finds them parsed:
//
//   engine::PreloadDocuments(world.Documents(), {"templates/Crate.json", "scenes/Boot.json"});
//
// Only files not parsed yet (or changed since) are read. A file that cannot
// be read or parsed is skipped: LoadJson reports it, with its place, when it
// is asked for, so errors come in the order the documents are used.
#include <string>
#include <vector>

namespace engine {

class DocumentLibrary;

void PreloadDocuments(DocumentLibrary& library, const std::vector<std::string>& relativePaths);

} // namespace engine
