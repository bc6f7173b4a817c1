/*
 * Vets the raw bytes of a baked Detour tile in stages and returns the first mismatch as readable
 * text, or an empty optional when none is found. The header comes first, since its counts give the
 * length of each section. Once their sum equals the buffer size, pointers to the sections can be
 * formed and the vertices, polygons, detail triangles and tree nodes read. The order matters: each
 * stage indexes with numbers the stages before it have bounded.
 */
#include "engine/nav/NavTileCheck.hpp"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <DetourNavMesh.h>

namespace engine {

namespace {

uint64_t Align4(uint64_t x) {
    return (x + 3) & ~uint64_t{3};
}

// Far past any stage, and near enough that the library's squared distances
// stay numbers: at a distance whose square is no number it finds no nearest
// edge and reads through a null pointer.
constexpr float kMostCoordinate = 1e6f;

// Here n counts floats, so callers pass three per vertex. NaN needs the isfinite test because it
// compares false against the limit. An empty section passes.
bool Finite(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > kMostCoordinate) return false;
    return true;
}

std::string Of(const char* what, int64_t value, int64_t count) {
    return std::string(what) + " " + std::to_string(value) + " of " + std::to_string(count);
}

} // namespace

std::optional<std::string> CheckNavTile(const unsigned char* data, size_t size) {
    dtMeshHeader h;
    if (size < sizeof h) return "shorter than a mesh header";
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "not a mesh of this format";
    // One tile at the origin of its grid, as the game builds it.
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "a tile off its grid's origin";
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Must come before the size sums, where a cast to uint64_t would turn -1 into an enormous
    // count.
    for (int c : counts)
        if (c < 0) return "a negative count";
    if (h.polyCount < 1 || h.vertCount < 3 || h.maxLinkCount < 1) return "no polygons, vertices or links";
    if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !(h.bmax[0] > h.bmin[0]) || !(h.bmax[2] > h.bmin[2]) ||
        !(h.bmax[1] >= h.bmin[1]) || !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
        !std::isfinite(h.walkableClimb) || !std::isfinite(h.bvQuantFactor))
        return "bounds or sizes that are no numbers or out of reach";

    // The sections, laid out one after the other as the library lays them out.
    const uint64_t headerSize = Align4(sizeof(dtMeshHeader));
    // Computed in 64 bits so a large count cannot wrap round to a plausible size. 412 vertices
    // take 412 * 12 = 4944 bytes.
    const uint64_t vertsSize = Align4(sizeof(float) * 3 * static_cast<uint64_t>(h.vertCount));
    const uint64_t polysSize = Align4(sizeof(dtPoly) * static_cast<uint64_t>(h.polyCount));
    const uint64_t linksSize = Align4(sizeof(dtLink) * static_cast<uint64_t>(h.maxLinkCount));
    const uint64_t detailMeshesSize = Align4(sizeof(dtPolyDetail) * static_cast<uint64_t>(h.detailMeshCount));
    const uint64_t detailVertsSize = Align4(sizeof(float) * 3 * static_cast<uint64_t>(h.detailVertCount));
    const uint64_t detailTrisSize = Align4(4 * static_cast<uint64_t>(h.detailTriCount));
    const uint64_t bvSize = Align4(sizeof(dtBVNode) * static_cast<uint64_t>(h.bvNodeCount));
    const uint64_t total = headerSize + vertsSize + polysSize + linksSize + detailMeshesSize +
                           detailVertsSize + detailTrisSize + bvSize;
    // Equality rejects surplus bytes as well as missing ones.
    if (total != size)
        return "its counts need " + std::to_string(total) + " bytes, and it has " + std::to_string(size);

    // The total above has no term for off-mesh connections, so it holds only when there are none.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount)
        return "off-mesh connections, which no build makes";
    if (h.detailMeshCount != h.polyCount) return "not one detail mesh per polygon";
    const unsigned char* at = data + headerSize;
    const auto* verts = reinterpret_cast<const float*>(at);
    at += vertsSize;
    const unsigned char* polys = at;
    // The links are stepped over unread, as Detour fills that section itself when a tile is added.
    at += polysSize + linksSize;
    const unsigned char* details = at;
    at += detailMeshesSize;
    const auto* detailVerts = reinterpret_cast<const float*>(at);
    at += detailVertsSize;
    const unsigned char* tris = at;
    at += detailTrisSize;
    const unsigned char* nodes = at;

    if (!Finite(verts, 3 * static_cast<size_t>(h.vertCount)) ||
        !Finite(detailVerts, 3 * static_cast<size_t>(h.detailVertCount)))
        return "vertices that are no numbers or out of reach";
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, polys + sizeof(dtPoly) * static_cast<size_t>(i), sizeof p);
        const std::string poly = "polygon " + std::to_string(i);
        if (p.getType() != DT_POLYTYPE_GROUND) return poly + " is not ground";
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
            return poly + " has " + std::to_string(p.vertCount) + " corners";
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return poly + " names " + Of("vertex", p.verts[j], h.vertCount);
            const unsigned short nei = p.neis[j];
            // A neighbour is stored as its index plus one, with 0 for none: among 4 polygons, 4
            // names polygon 3 and 5 is rejected. Values flagged DT_EXT_LINK hold no polygon index.
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount)
                return poly + " names " + Of("neighbour", nei - 1, h.polyCount);
        }
        dtPolyDetail d;
        std::memcpy(&d, details + sizeof(dtPolyDetail) * static_cast<size_t>(i), sizeof d);
        // Widened first, because a base of 4294967295 plus 2 would wrap to 1 in 32 bits and pass.
        if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
            uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h.detailTriCount))
            return poly + "'s detail mesh lies past the detail vertices or triangles";
        // The library finds the point of a polygon nearest to a place on its
        // detail triangles' edges along the polygon's boundary, and reads
        // through a null pointer when it has none.
        bool boundary = false;
        for (unsigned t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = tris + 4 * (static_cast<size_t>(d.triBase) + t);
            // Corner numbers run through the polygon's own vertices, then its detail vertices.
            // With 6 and 2 of them, 0 to 7 are valid and 6 is the first detail vertex.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= p.vertCount + d.vertCount)
                    return poly + "'s detail triangle " + std::to_string(t) + " names " +
                           Of("corner", tri[k], p.vertCount + d.vertCount);
            // The fourth byte packs two flag bits per edge, so 16 marks edge 2 (16 >> 4 = 1). A
            // polygon without triangles leaves boundary false and is rejected below.
            for (int edge = 0; edge < 3; ++edge)
                boundary = boundary || ((tri[3] >> (edge * 2)) & DT_DETAIL_EDGE_BOUNDARY) != 0;
        }
        if (!boundary) return poly + "'s detail mesh has no edge on the polygon's boundary";
    }
    for (int n = 0; n < h.bvNodeCount; ++n) {
        dtBVNode node;
        std::memcpy(&node, nodes + sizeof(dtBVNode) * static_cast<size_t>(n), sizeof node);
        // A leaf holds a polygon index; a negative value is how far to jump when the subtree is
        // skipped. In a tree of 7, node 4 may hold -3, landing on 7 and ending the walk, but not
        // -4. INT_MIN is refused because its negation does not fit an int.
        if (node.i >= 0 ? node.i >= h.polyCount
                        : node.i == INT_MIN || n - static_cast<int64_t>(node.i) > h.bvNodeCount)
            return "bounding volume " + std::to_string(n) + " points past the tree or its polygons";
    }
    return std::nullopt;
}

} // namespace engine
