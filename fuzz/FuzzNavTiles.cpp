// The check a stored navigation mesh passes before the navigation library
// reads it, on fuzzed mesh data: whatever the check lets through is handed to
// the library and searched (nearest polygons, the polygons in a box, a path
// and a ray across the mesh), so data the check wrongly trusts shows as an
// out-of-bounds read. Seeds are the baked meshes of data/navmesh/ without
// their 64-byte header.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "FuzzSupport.hpp"
#include "engine/nav/NavTileCheck.hpp"

namespace {

// Searches the mesh the way the game's agents do.
void Search(const dtNavMesh& mesh, const dtMeshHeader& header) {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query) return;
    if (dtStatusSucceed(query->init(&mesh, 256))) {
        dtQueryFilter filter;
        const float extents[3] = {2, 4, 2};
        float from[3], to[3];
        for (int i = 0; i < 3; ++i) {
            from[i] = header.bmin[i];
            to[i] = header.bmax[i];
        }
        dtPolyRef start = 0, end = 0;
        float nearStart[3], nearEnd[3];
        query->findNearestPoly(from, extents, &filter, &start, nearStart);
        query->findNearestPoly(to, extents, &filter, &end, nearEnd);
        const float half[3] = {(to[0] - from[0]) / 2, (to[1] - from[1]) / 2, (to[2] - from[2]) / 2};
        const float centre[3] = {from[0] + half[0], from[1] + half[1], from[2] + half[2]};
        dtPolyRef found[64];
        int count = 0;
        query->queryPolygons(centre, half, &filter, found, &count, 64);
        if (start && end) {
            dtPolyRef path[64];
            int length = 0;
            query->findPath(start, end, nearStart, nearEnd, &filter, path, &length, 64);
            float straight[3 * 16];
            int points = 0;
            if (length > 0)
                query->findStraightPath(nearStart, nearEnd, path, length, straight, nullptr, nullptr, &points,
                                        16);
            float t = 0, normal[3];
            dtPolyRef hit[16];
            int hits = 0;
            query->raycast(start, nearStart, nearEnd, &filter, &t, normal, hit, &hits, 16);
            float height = 0;
            query->getPolyHeight(start, nearStart, &height);
        }
    }
    dtFreeNavMeshQuery(query);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (engine::CheckNavTile(data, size)) return 0; // refused: the library never sees it
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
    if (!copy) return 0;
    std::memcpy(copy, data, size);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(copy);
        return 0;
    }
    if (dtStatusSucceed(mesh->init(copy, static_cast<int>(size), DT_TILE_FREE_DATA))) {
        dtMeshHeader header;
        std::memcpy(&header, data, sizeof header);
        Search(*mesh, header);
    } else {
        dtFree(copy);
    }
    dtFreeNavMesh(mesh);
    return 0;
}
