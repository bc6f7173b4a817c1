#pragma once
// The check a navigation mesh's stored data passes before the navigation
// library reads it: the library takes the counts in the data's header on
// trust and reads wherever they point, so a baked or cached mesh whose
// counts do not fit its size, or whose polygons name vertices, neighbours or
// detail triangles it does not have, would be read out of bounds.
//
//   if (auto bad = CheckNavTile(data, size)) ...   // "polygon 3 names vertex 900 of 412"
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Why the data is not a whole single-tile mesh as the game builds one, or
// nothing when it is.
std::optional<std::string> CheckNavTile(const unsigned char* data, size_t size);

} // namespace engine
