// NavMesh.cpp, in this order:
//   baked meshes  the key of a stage's ground and obstacles, its baked file,
//                 the boxes' shapes and footprints
//   members       surfaces and obstacles joining and leaving
//   building      sampling the ground, loading or baking the mesh
//   queries       nearest points, moves along the surface, paths
#include "engine/nav/NavMesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/nav/NavSurface.hpp"
#include "engine/nav/NavTileCheck.hpp"
#include "engine/text/Format.hpp"

namespace engine {
namespace {

// A longer corridor is cut off at this many polygons. Its last polygon is then not the goal's, so
// PlanPath reports such a path as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr int kMaxVisited = 64;
// Size of the query's node pool. A search that runs out of nodes returns the best corridor found
// so far and is flagged as partial.
constexpr int kQueryNodes = 4096;
// Set on walkable polygons by Build and required by the query filter, so a polygon with flags 0 is
// invisible to searches and moves.
constexpr unsigned short kWalkFlag = 1;
// 16,777,216 grid cells: at a cell size of 0.25 that is a square of 1024 by 1024 units. The ll
// suffix keeps the product and the comparison in 64 bits.
constexpr long long kMaxCells = 4096ll * 4096ll;

// ---- baked meshes
// A built mesh is kept in a file named by a hash of everything the build
// reads (the settings, the surfaces, the carving obstacles), so the same
// stage in the same state loads it instead of building again. Baked files
// ship under <data>/navmesh/; builds made while playing are kept under
// <save dir>/navmesh/. A file is used only when its header, its key and the
// checksum of its mesh data match.
constexpr uint32_t kBakeMagic = 0x4d4e5346; // "FSNM"
// Stands in the header and is also hashed into the key by InputKey. Raising it makes the save
// directory's old files go unfound, while shipped files with the old number make
// CheckShippedMeshes throw until they are baked again.
constexpr uint32_t kBakeVersion = 1;
// Compared with the header's size before any memory is reserved, so a damaged size cannot ask for
// a huge buffer. It also keeps the later casts to int in range.
constexpr uint64_t kMaxBakeBytes = 64ull << 20;

// Written to disk and read back as raw bytes, so the field order and types are the file format: 40
// bytes of numbers and 24 of bounds, 64 in all. Any change here needs a new kBakeVersion.
struct BakeHeader {
    uint32_t magic = kBakeMagic;
    uint32_t version = kBakeVersion;
    uint64_t key = 0;
    // Counts the mesh bytes after the header, not the whole file.
    uint64_t size = 0;
    // Covers the mesh bytes only; the bounds below are outside it, which is why ReadBaked tests
    // them on their own.
    uint64_t checksum = 0;
    uint64_t polygons = 0;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};

// Mixes one byte at a time, xor first and multiply second. Passing an earlier result as h
// continues that hash, which is how InputKey chains many values into one key. With size 0 it
// returns h unchanged.
uint64_t Fnv(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Hashes the value's bytes as they lie in memory, so T must have no padding. Floats count by their
// bits: 0.0 and -0.0 give different keys, which costs no more than another bake.
template <class T> uint64_t FnvValue(const T& v, uint64_t h) {
    return Fnv(&v, sizeof v, h);
}

// Goes field by field rather than over the whole struct, so padding bytes cannot leak into the
// key. It has no tolerance, unlike SameShape: the smallest change in a coordinate names another
// file.
uint64_t FnvShape(const Shape& s, uint64_t h) {
    h = FnvValue(static_cast<int>(s.kind), h);
    for (const Vec3* v : {&s.center, &s.axes[0], &s.axes[1], &s.axes[2], &s.half, &s.p0, &s.p1})
        for (int i = 0; i < 3; ++i)
            h = FnvValue((*v)[i], h);
    return FnvValue(s.radius, h);
}

// The key is padded to 16 hex digits, so 0x2a becomes 000000000000002a.bin. CheckShippedMeshes
// reads the key back from this form, and both must change together.
std::string BakeFile(const std::string& dir, uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return (std::filesystem::path(dir) / "navmesh" / name).string();
}

// Recast's messages go to the engine log.
class BuildContext final : public rcContext {
public:
    // True turns logging on in the base class; without it doLog would not be called.
    BuildContext() : rcContext(true) {}

protected:
    // Only errors and warnings pass; progress messages are dropped. The length is clamped at 0
    // because a negative int cast to size_t would become enormous.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        const std::string text = "NavMesh build: " + std::string(msg, static_cast<size_t>(std::max(0, len)));
        if (category == RC_LOG_ERROR)
            Log::Error(text);
        else if (category == RC_LOG_WARNING)
            Log::Warning(text);
    }
};

// Owns one Recast object and frees it on whichever return leaves the scope, which the many early
// exits of the build rely on. The allocation may have failed, so p must be tested before * or ->
// is used.
template <class T, void (*Free)(T*)> struct RecastPtr {
    T* p;
    explicit RecastPtr(T* ptr) : p(ptr) {}
    ~RecastPtr() {
        if (p) Free(p);
    }
    // A copy would free the same object twice.
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

// Bit k of bits picks the plus or minus side along axis k. With bits 5 (binary 101) the corner
// lies on the plus side of axes 0 and 2 and on the minus side of axis 1.
Vec3 BoxCorner(const Shape& box, int bits) {
    Vec3 p = box.center;
    for (int k = 0; k < 3; ++k)
        p += box.axes[k] * (((bits >> k) & 1) ? box.half[k] : -box.half[k]);
    return p;
}

// The twelve triangles of a box, wound so that each faces outward.
void AppendBox(const Shape& box, std::vector<float>& verts, std::vector<int>& tris) {
    // Vertices of several boxes share one list, so the indices of this box start after those
    // already there: 0 for the first box, 8 for the second.
    const int base = static_cast<int>(verts.size() / 3);
    for (int bits = 0; bits < 8; ++bits) {
        const Vec3 c = BoxCorner(box, bits);
        verts.insert(verts.end(), {c.x, c.y, c.z});
    }
    for (int axis = 0; axis < 3; ++axis) {
        const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            int quad[4];
            // The face's four corners share the bit of this axis and differ in the other two. For
            // axis 1, side 1, fixed is 2 and the quad is 2, 6, 7, 3: the corners with bit 1 set,
            // in order around the face.
            const int fixed = side << axis;
            quad[0] = fixed;
            quad[1] = fixed | (1 << a1);
            quad[2] = fixed | (1 << a1) | (1 << a2);
            quad[3] = fixed | (1 << a2);
            const Vec3 outward = box.axes[axis] * (side ? 1.0f : -1.0f);
            const Vec3 n = glm::cross(BoxCorner(box, quad[1]) - BoxCorner(box, quad[0]),
                                      BoxCorner(box, quad[2]) - BoxCorner(box, quad[0]));
            // Recast takes a triangle's slope from the normal its winding gives, so a top face
            // wound downward would not count as floor. Swapping corners 1 and 3 turns the quad
            // round, and this also covers boxes with mirrored axes.
            if (glm::dot(n, outward) < 0) std::swap(quad[1], quad[3]);
            tris.insert(tris.end(), {base + quad[0], base + quad[1], base + quad[2]});
            tris.insert(tris.end(), {base + quad[0], base + quad[2], base + quad[3]});
        }
    }
}

// Convex hull of the box's corners seen from above, as (x, y, z) points.
std::vector<float> Footprint(const Shape& box) {
    // The y of these 2D points holds the world's z.
    std::vector<Vec2> pts;
    for (int bits = 0; bits < 8; ++bits) {
        const Vec3 c = BoxCorner(box, bits);
        pts.emplace_back(c.x, c.z);
    }
    // The hull is built in two sweeps over the points sorted by x, then z: the loop below makes
    // one chain from left to right, the next one returns from right to left.
    std::sort(pts.begin(), pts.end(),
              [](const Vec2& a, const Vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Room for both chains before the shared end point is dropped.
    std::vector<Vec2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Drops the last point while it makes no left turn. Points on a line and repeated points
        // give a cross product near 0 and go too: an upright box projects its 8 corners onto 4
        // places, and 4 hull points remain.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 1e-9f)
            --k;
        hull[k++] = pts[i];
    }
    // t stands one past the first chain, so the pops of this sweep cannot eat into it. The sweep
    // starts at the second last point, since the last one already ends the first chain.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 1e-9f)
            --k;
        hull[k++] = pts[i - 1];
    }
    // The second sweep ends on the point the first began with, so that repeat is cut: for an
    // upright box k is 5 and the hull keeps 4.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    // The height is only a filler: the marking call takes its vertical range from separate
    // arguments.
    for (const Vec2& p : hull)
        out.insert(out.end(), {p.x, box.center.y, p.y});
    return out;
}

// Compares only the fields that describe a box, each component within 1e-5, so rounding in a
// recomputed transform does not trigger a rebuild. A NaN fails the comparison and counts as a
// change.
bool SameShape(const Shape& a, const Shape& b) {
    constexpr float kEps = 1e-5f;
    auto same = [&](const Vec3& x, const Vec3& y) {
        return glm::all(glm::lessThanEqual(glm::abs(x - y), Vec3(kEps)));
    };
    return same(a.center, b.center) && same(a.half, b.half) && same(a.axes[0], b.axes[0]) &&
           same(a.axes[1], b.axes[1]) && same(a.axes[2], b.axes[2]);
}

// Which of the box's axes points most nearly up, or -1 when its faces are
// not level.
int UpAxis(const Shape& box) {
    // Works on absolute values, so a box turned upside down still has an up axis.
    int up = 0;
    for (int k = 1; k < 3; ++k)
        if (std::abs(box.axes[k].y) > std::abs(box.axes[up].y)) up = k;
    // With axes of unit length, 0.9999 allows a tilt of about 0.8 degrees; anything steeper has no
    // single top height.
    return std::abs(box.axes[up].y) < 0.9999f ? -1 : up;
}

// Height of the box's top face at (x, z) when that face is level and lies
// over the point (`up` and `top` as worked out when the box was built in);
// the mesh's own heights are sampled in cell-height steps, so agents standing
// on a flat floor take the floor's exact height from here.
std::optional<float> LevelTopAt(const Shape& box, int up, float top, float x, float z) {
    if (up < 0) return std::nullopt;
    // The height is left out of the offset because only the place over the face matters. Its
    // projection on each of the two level axes must stay within the half size; the small margin
    // keeps points on the very edge inside.
    const Vec3 d(x - box.center.x, 0, z - box.center.z);
    for (int k = 0; k < 3; ++k)
        if (k != up && std::abs(glm::dot(d, box.axes[k])) > box.half[k] + 1e-4f) return std::nullopt;
    return top;
}

} // namespace

// A path with fewer than two corners has length 0.
float NavPath::Length() const {
    float len = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        len += glm::distance(corners[i - 1], corners[i]);
    return len;
}

// The floor as sampled from the surfaces, before any obstacle is cut out:
// its walkable area marks are restored for every rebuild that keeps it.
struct NavMesh::Ground {
    rcConfig cfg;
    // Build writes obstacle cuts and erosion into this field's own area marks, so they are good
    // for one build only; the copy in areas stays untouched.
    rcCompactHeightfield* chf = nullptr;
    std::vector<unsigned char> areas;
    std::vector<Shape> surfaces;
    NavBuildSettings settings;
    // The freeing call accepts null, which is what chf holds when sampling failed early.
    ~Ground() { rcFreeCompactHeightfield(chf); }
    // Boxes are compared position by position, so the same surfaces in another order do not match.
    // That costs a new sampling and nothing else.
    bool Matches(const std::vector<NavMesh::Snapshot>& boxes, const NavBuildSettings& st) const {
        if (!(st == settings) || boxes.size() != surfaces.size()) return false;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (!SameShape(boxes[i].box, surfaces[i])) return false;
        return true;
    }
};

struct NavMesh::Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    size_t polygons = 0;
    // The query keeps a pointer to the mesh, so it goes first. The mesh in turn frees the tile
    // data it was given.
    ~Detour() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

NavMesh::NavMesh(World& world) : _world(world) {}

// Surfaces and obstacles are not owned here and may outlive the mesh, so their back pointers are
// cleared.
NavMesh::~NavMesh() {
    for (NavSurface* s : _surfaces)
        s->_mesh = nullptr;
    for (NavObstacle* o : _obstacles)
        o->_mesh = nullptr;
}

void NavMesh::OnSceneEntered(const std::string& /*sceneName*/) {
    // The meshes shipped with the data are checked once, at the first scene.
    if (!_shippedChecked) {
        // Set before the check, which throws on a bad file, so the check is not run a second time.
        _shippedChecked = true;
        CheckShippedMeshes();
    }
    if (_dirty || BoxesChanged()) Build();
}

// Only marks the mesh as out of date; the build waits for the next refresh or scene. Several
// changes in a row therefore cost one build.
void NavMesh::SetSettings(const NavBuildSettings& settings) {
    _settings = settings;
    _dirty = true;
}

size_t NavMesh::PolygonCount() const {
    return _detour ? _detour->polygons : 0;
}

// ---------------------------------------------------------------- members

void NavMesh::AddSurface(NavSurface* s) {
    // The back pointer doubles as the mark of membership, so adding a surface twice leaves one
    // entry in the list.
    if (s->_mesh == this) return;
    s->_mesh = this;
    _surfaces.push_back(s);
    _dirty = true;
}

void NavMesh::RemoveSurface(NavSurface* s) {
    if (s->_mesh != this) return;
    s->_mesh = nullptr;
    // Keeps the order of the others. The order matters: it goes into InputKey, and BoxesChanged
    // pairs the list with the snapshots by index.
    _surfaces.erase(std::remove(_surfaces.begin(), _surfaces.end(), s), _surfaces.end());
    _dirty = true;
}

void NavMesh::AddObstacle(NavObstacle* o) {
    if (o->_mesh == this) return;
    o->_mesh = this;
    _obstacles.push_back(o);
    // Marked for non-carving obstacles as well, since the snapshot list must keep pace with this
    // one.
    _dirty = true;
}

void NavMesh::RemoveObstacle(NavObstacle* o) {
    if (o->_mesh != this) return;
    o->_mesh = nullptr;
    _obstacles.erase(std::remove(_obstacles.begin(), _obstacles.end(), o), _obstacles.end());
    _dirty = true;
}

bool NavMesh::BoxesChanged() const {
    // The loops below pair members and snapshots by index. Both callers ask only when _dirty is
    // false, so no member has joined or left since the last Build and the pairs are right.
    if (_surfaces.size() != _builtSurfaces.size() || _obstacles.size() != _builtObstacles.size()) return true;
    // Boxes whose kept shape has not been worked out anew since they were last
    // found the same are the same still.
    auto changed = [](const CachedLocalBox& kept, const Snapshot& built) {
        const uint64_t revision = kept.Revision();
        if (revision == built.sameAt) return false;
        // The comparison is with the box as built, not as last seen, so a slow drift adds up until
        // it passes the tolerance.
        if (!SameShape(kept.CachedShape(), built.box)) return true;
        // Remembers the revision found equal, and the next call skips the comparison until the
        // shape is worked out again.
        built.sameAt = revision;
        return false;
    };
    for (size_t i = 0; i < _surfaces.size(); ++i)
        if (changed(_surfaces[i]->KeptBox(), _builtSurfaces[i])) return true;
    // An obstacle that does not carve may move freely (a character's own).
    for (size_t i = 0; i < _obstacles.size(); ++i) {
        const bool carves = _obstacles[i]->Carves();
        // Starting or ceasing to carve changes the mesh even when the box stands still.
        if (carves != _builtObstacles[i].carving) return true;
        if (carves && changed(_obstacles[i]->KeptBox(), _builtObstacles[i])) return true;
    }
    return false;
}

void NavMesh::RefreshNow() {
    // Boxes are compared at most once a frame, however many queries are made. One that moves after
    // that check is noticed in the next frame, whereas a changed setting or member sets _dirty and
    // is built at once.
    if (!_dirty && _checkedFrame != _world.FrameCount()) {
        _checkedFrame = _world.FrameCount();
        if (BoxesChanged()) _dirty = true;
    }
    if (_dirty) Build();
}

// ---------------------------------------------------------------- building

std::unique_ptr<NavMesh::Ground> NavMesh::SampleGround() const {
    const NavBuildSettings& st = _settings;
    std::vector<float> verts;
    std::vector<int> tris;
    // Reads the snapshots Build has just taken, not the live surfaces, so the ground fits the
    // boxes that the key was made from.
    for (const Snapshot& s : _builtSurfaces)
        AppendBox(s.box, verts, tris);
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);

    auto ground = std::make_unique<Ground>();
    ground->settings = st;
    for (const Snapshot& s : _builtSurfaces)
        ground->surfaces.push_back(s.box);
    rcConfig& cfg = ground->cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = st.agentMaxSlope;
    // Lengths become whole cells, rounded to the strict side: height and radius up, climb down.
    // With cells 0.2 high, a height of 1.7 gives 9 and a climb of 0.5 gives 2; with cells 0.3
    // wide, a radius of 0.5 gives 2. Recast needs a walkable height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(st.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    // Twelve world units expressed in cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    // Outlines may stray this far (in cells) from the sampled edge; kept small,
    // since straying inward eats into the clearance around obstacles.
    cfg.maxSimplificationError = 1.0f;
    // In cells: an island of fewer than 64 is dropped, which at a cell size of 0.25 is a patch of
    // 2 by 2 units. Regions below 400 cells are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most vertices a Detour polygon can hold; more would make dtCreateNavMeshData
    // refuse the mesh.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += st.agentHeight;
    // One empty cell on each side in x and z, so the floor's edge does not coincide with the edge
    // of the grid.
    for (int k : {0, 2}) {
        cfg.bmin[k] -= cfg.cs;
        cfg.bmax[k] += cfg.cs;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Widened before multiplying, since the product of two ints could overflow. A grid of 5000 by
    // 4000 makes 20,000,000 cells and is refused before its memory is asked for.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
        Log::Error(Format("NavMesh build: the walkable area of {0} x {1} cells is too large (cell size {2})",
                          cfg.width, cfg.height, cfg.cs));
        return nullptr;
    }

    BuildContext ctx;
    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid.p ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Recast marks only the triangles flat enough to walk on and leaves the others as they are, so
    // the array must start at 0, the unwalkable area.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return nullptr;
    // Must come before the ledge filter: run after it, this pass could make walkable again some
    // spans that the ledge filter had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    // Handed to ground at once, so its destructor frees the field if the next step fails.
    ground->chf = rcAllocCompactHeightfield();
    if (!ground->chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *ground->chf))
        return nullptr;
    // Taken before any obstacle or erosion touches the marks; Build copies them back at the start
    // of each bake.
    ground->areas.assign(ground->chf->areas, ground->chf->areas + ground->chf->spanCount);
    return ground;
}

uint64_t NavMesh::InputKey() const {
    const NavBuildSettings& st = _settings;
    uint64_t h = FnvValue(kBakeVersion, 1469598103934665603ull);
    // A new setting that affects the build must be added here, or a file baked with another value
    // of it would be loaded as a match.
    for (float f :
         {st.cellSize, st.cellHeight, st.agentRadius, st.agentHeight, st.agentMaxClimb, st.agentMaxSlope})
        h = FnvValue(f, h);
    // The count fixes where the surfaces end. Without it two surfaces would hash like one surface
    // and one carving obstacle with the same boxes.
    h = FnvValue(_builtSurfaces.size(), h);
    for (const Snapshot& s : _builtSurfaces)
        h = FnvShape(s.box, h);
    // Obstacles that do not carve leave no trace in the mesh, so wherever they stand the same file
    // serves.
    for (const Snapshot& o : _builtObstacles)
        if (o.carving) h = FnvShape(o.box, h);
    return h;
}

namespace {
// Reads a baked mesh: nothing when there is no such file, the empty text when
// it is whole and fit for the navigation library, else why it is not.
std::optional<std::string> ReadBaked(const std::string& file, uint64_t key, std::vector<unsigned char>& data,
                                     BakeHeader& h) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    // Settled first, because the subtraction below is unsigned and would wrap around for a file
    // shorter than the header.
    if (ec || size < sizeof h) return "shorter than its header";
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != kBakeMagic || h.version != kBakeVersion)
        return "not a baked mesh of this game";
    if (h.key != key) return "a mesh of another stage state than its name says";
    // The sizes must agree exactly: a file of 1064 bytes has to name 1000. Both a cut file and one
    // with extra bytes are turned away here.
    if (h.size == 0 || h.size > kMaxBakeBytes || h.size != size - sizeof h)
        return "its header names " + std::to_string(h.size) + " bytes of mesh, and it holds " +
               std::to_string(size - sizeof h);
    data.resize(static_cast<size_t>(h.size));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(h.size)))
        return "it cannot be read whole";
    if (Fnv(data.data(), data.size()) != h.checksum) return "its checksum does not match";
    if (!std::isfinite(h.bmin[0]) || !std::isfinite(h.bmin[1]) || !std::isfinite(h.bmin[2]) ||
        !std::isfinite(h.bmax[0]) || !std::isfinite(h.bmax[1]) || !std::isfinite(h.bmax[2]))
        return "its bounds are no numbers";
    // The navigation library reads wherever the mesh's counts point.
    if (auto bad = CheckNavTile(data.data(), data.size())) return *bad;
    return std::string();
}
} // namespace

bool NavMesh::LoadBaked(uint64_t key) {
    // The data directory comes first, so a shipped mesh is preferred to one kept from play.
    for (const std::string& dir : {_world.DataDir(), _world.SaveDir()}) {
        if (dir.empty()) continue;
        const std::string file = BakeFile(dir, key);
        std::vector<unsigned char> bytes;
        BakeHeader h;
        const std::optional<std::string> bad = ReadBaked(file, key, bytes, h);
        if (!bad) continue; // no such file
        if (!bad->empty()) {
            // A mesh shipped with the data is part of it: the boot stops. One
            // kept from an earlier run is only a cache: it is built again.
            if (dir == _world.DataDir())
                throw DocumentError("the baked navigation mesh '" + file + "': " + *bad);
            Log::Warning("[NavMesh] the navigation cache '" + file + "' cannot be used (" + *bad +
                         "); the mesh is built again");
            std::error_code ec;
            // A failed removal is ignored: the store after the new build replaces the file under
            // the same name.
            std::filesystem::remove(file, ec);
            continue;
        }
        // The mesh frees its tile data with Detour's own allocator, so the bytes must live in a
        // block from dtAlloc and not in the vector.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
        if (!data) continue;
        std::memcpy(data, bytes.data(), bytes.size());
        auto detour = std::make_unique<Detour>();
        detour->mesh = dtAllocNavMesh();
        if (!detour->mesh ||
            dtStatusFailed(detour->mesh->init(data, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA))) {
            if (!detour->mesh) dtFree(data);
            continue;
        }
        detour->query = dtAllocNavMeshQuery();
        if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh, kQueryNodes))) continue;
        detour->filter.setIncludeFlags(kWalkFlag);
        detour->filter.setExcludeFlags(0);
        detour->polygons = static_cast<size_t>(h.polygons);
        // Assigned only when mesh and query are both ready, so a failure above leaves _detour
        // empty and Build goes on to bake.
        _detour = std::move(detour);
        _meshBounds =
            Bounds::FromMinMax(Vec3(h.bmin[0], h.bmin[1], h.bmin[2]), Vec3(h.bmax[0], h.bmax[1], h.bmax[2]));
        return true;
    }
    return false;
}

void NavMesh::CheckShippedMeshes() const {
    namespace fs = std::filesystem;
    if (_world.DataDir().empty()) return;
    std::error_code ec;
    const fs::path dir = fs::path(_world.DataDir()) / "navmesh";
    // A missing directory sets ec and the loop does not run, so data without baked meshes is
    // accepted.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".bin") continue;
        const std::string name = it->path().stem().string();
        char* parsed = nullptr;
        const unsigned long long key = std::strtoull(name.c_str(), &parsed, 16);
        // The whole name must be read as hex and be 16 characters long, the form BakeFile writes.
        if (name.size() != 16 || !parsed || *parsed != '\0')
            throw DocumentError("the baked navigation mesh '" + it->path().string() +
                                "': its name is not the key of a stage state");
        std::vector<unsigned char> bytes;
        BakeHeader h;
        // Runs the same checks as LoadBaked on each file, so damage shows at the first scene and
        // not when its stage is reached.
        if (auto bad = ReadBaked(it->path().string(), key, bytes, h); bad && !bad->empty())
            throw DocumentError("the baked navigation mesh '" + it->path().string() + "': " + *bad);
    }
}

// Build calls this after setting _detour and _meshBounds, because the polygon count and bounds in
// the header are taken from them.
void NavMesh::StoreBaked(uint64_t key, const unsigned char* data, int size) const {
    if (_world.SaveDir().empty() || size <= 0) return;
    namespace fs = std::filesystem;
    const std::string file = BakeFile(_world.SaveDir(), key);
    std::error_code ec;
    // The error is not looked at here: without the directory the file cannot be opened, and the
    // flush test below catches that.
    fs::create_directories(fs::path(file).parent_path(), ec);
    BakeHeader h;
    h.key = key;
    h.size = static_cast<uint64_t>(size);
    h.checksum = Fnv(data, static_cast<size_t>(size));
    h.polygons = _detour ? _detour->polygons : 0;
    const Vec3 lo = _meshBounds.Min(), hi = _meshBounds.Max();
    for (int i = 0; i < 3; ++i) {
        h.bmin[i] = lo[i];
        h.bmax[i] = hi[i];
    }
    // Written aside and renamed, so a crash never leaves half a file under the name.
    const std::string temp = file + ".tmp";
    {
        // The inner block closes the stream before the rename, since Windows does not rename a
        // file that is open for writing in this way.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data), size);
        // A stream that failed to open or write stays failed, so this one test covers all the
        // steps above it.
        if (!out.flush()) {
            out.close();
            fs::remove(temp, ec);
            return; // only a cache: the next build makes the mesh again
        }
    }
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
}

bool NavMesh::Build() {
    // Cleared at the start, so a build that fails is not tried again on each query, only after
    // something changes.
    _dirty = false;
    _checkedFrame = _world.FrameCount();
    // Raised even when the build fails, which makes the answer kept by ClosestPoint stale.
    ++_version;
    ++_buildCount;
    // The old mesh is dropped before anything can fail. Each early return thus leaves no mesh, and
    // lookups find nothing instead of answering from an outdated floor.
    _detour.reset();
    _meshBounds = {};
    _builtSurfaces.clear();
    _builtObstacles.clear();
    for (NavSurface* s : _surfaces) {
        Snapshot& built = _builtSurfaces.emplace_back(Snapshot{s->WorldBox(), true});
        // The up axis and top height are worked out once here because Height asks for them on each
        // call. A level box with its centre at 1 and a half height of 0.5 has its top at 1.5.
        built.up = UpAxis(built.box);
        if (built.up >= 0)
            built.top = built.box.center.y + built.box.half[built.up] * std::abs(built.box.axes[built.up].y);
    }
    for (NavObstacle* o : _obstacles)
        _builtObstacles.push_back({o->WorldBox(), o->Carves()});
    if (_builtSurfaces.empty()) return false;

    const NavBuildSettings& st = _settings;
    // Written as negated comparisons so that NaN is refused too. The cell sizes are divisors later
    // on; a radius of 0 is allowed and skips the erosion.
    if (!(st.cellSize > 0) || !(st.cellHeight > 0) || !(st.agentHeight > 0) || !(st.agentRadius >= 0)) {
        Log::Error("NavMesh build: cell size, cell height and agent height must be above zero");
        return false;
    }
    const uint64_t key = InputKey();
    // _ground is left as it was, so it can still serve a later build whose surfaces match it.
    if (LoadBaked(key)) return true;
    // When only obstacles have changed, the sampled floor is reused and the costly rasterizing is
    // skipped.
    if (!_ground || !_ground->Matches(_builtSurfaces, st)) {
        // Frees the old field before the new one is made, so the two do not take up memory
        // together.
        _ground.reset();
        auto ground = SampleGround();
        if (!ground) return false;
        _ground = std::move(ground);
    }
    rcConfig cfg = _ground->cfg;
    rcCompactHeightfield& chf = *_ground->chf;
    // The last build left its cuts and erosion in the field. Without this copy, obstacles that
    // have moved away would still leave holes, and the edges would shrink again at each build.
    std::copy(_ground->areas.begin(), _ground->areas.end(), chf.areas);
    BuildContext ctx;
    // Obstacles are cut out before the erosion, so the clearance is kept
    // around them as around the ground's edges. An obstacle blocks floors
    // from an agent's height below its base up to its top.
    for (const Snapshot& o : _builtObstacles) {
        if (!o.carving) continue;
        const std::vector<float> hull = Footprint(o.box);
        const Bounds b = o.box.GetBounds();
        // With an agent 1.8 high, a box from height 1 to 2 closes floors between -0.8 and 2: those
        // beneath it lack headroom, and those up to its top lie inside it.
        rcMarkConvexPolyArea(&ctx, hull.data(), static_cast<int>(hull.size() / 3), b.Min().y - st.agentHeight,
                             b.Max().y, RC_NULL_AREA, chf);
    }
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, chf)) return false;
    // Monotone partitioning: several times faster than the watershed and
    // without a distance field; paths are pulled straight afterwards anyway.
    if (!rcBuildRegionsMonotone(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    RecastPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset.p || !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return false;
    RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh.p ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return false;
    if (pmesh->npolys == 0) return false; // everything blocked: nothing to walk on
    // Recast leaves the polygon flags for the caller to fill; left at 0, the filter would pass
    // none of them.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    // Zeroing leaves the optional parts, such as off-mesh links, absent and puts the single tile
    // at 0, 0.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = st.agentHeight;
    params.walkableRadius = st.agentRadius;
    params.walkableClimb = st.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree speeds up finding polygons within a box, which FindNearest does on each call.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error(Format("NavMesh build: the mesh of {0} polygons could not be stored", pmesh->npolys));
        return false;
    }
    // Kept as built: the mesh writes its links into the data it is given.
    const std::vector<unsigned char> built(data, data + dataSize);
    auto detour = std::make_unique<Detour>();
    detour->mesh = dtAllocNavMesh();
    if (!detour->mesh || dtStatusFailed(detour->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("NavMesh build: the navigation mesh could not be set up");
        return false;
    }
    detour->query = dtAllocNavMeshQuery();
    if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh, kQueryNodes))) {
        Log::Error("NavMesh build: the path query could not be set up");
        return false;
    }
    detour->filter.setIncludeFlags(kWalkFlag);
    detour->filter.setExcludeFlags(0);
    detour->polygons = static_cast<size_t>(pmesh->npolys);
    // Mesh and bounds must be in place before StoreBaked reads them.
    _detour = std::move(detour);
    _meshBounds = Bounds::FromMinMax(Vec3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]),
                                     Vec3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]));
    StoreBaked(key, built.data(), static_cast<int>(built.size()));
    return true;
}

// ---------------------------------------------------------------- queries

bool NavMesh::IsValid(uint64_t poly) const {
    return HasMesh() && poly != 0 && _detour->mesh->isValidPolyRef(static_cast<dtPolyRef>(poly));
}

float NavMesh::Height(uint64_t poly, const Vec3& p) const {
    // Stays at the point's own height when the polygon gives none.
    float h = p.y;
    if (HasMesh()) _detour->query->getPolyHeight(static_cast<dtPolyRef>(poly), &p.x, &h);
    // Prefer the exact height of a level floor close to the sampled one.
    const float tolerance = _settings.cellHeight * 2.0f + 1e-3f;
    float best = h;
    // Starts at the tolerance, so a floor further off, such as another storey, is not taken. With
    // cells 0.2 high the limit is 0.401: a sampled 1.2 over a floor at 1.0 becomes 1.0. Of several
    // floors in reach the closest wins.
    float bestGap = tolerance;
    for (const Snapshot& s : _builtSurfaces)
        if (auto top = LevelTopAt(s.box, s.up, s.top, p.x, p.z)) {
            const float gap = std::abs(*top - h);
            if (gap <= bestGap) {
                bestGap = gap;
                best = *top;
            }
        }
    return best;
}

std::optional<NavLocation> NavMesh::FindNearest(const Vec3& point, const Vec3& halfExtents) const {
    if (!HasMesh()) return std::nullopt;
    // Detour reports success even when the box holds no polygon; a reference still at 0 is how
    // that case is told apart.
    dtPolyRef ref = 0;
    float nearest[3] = {point.x, point.y, point.z};
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (dtStatusFailed(_detour->query->findNearestPoly(&point.x, ext, &_detour->filter, &ref, nearest)) ||
        !ref)
        return std::nullopt;
    NavLocation loc{ref, Vec3(nearest[0], nearest[1], nearest[2])};
    // The sampled height is replaced, so an agent on a level floor stands exactly on it.
    loc.position.y = Height(ref, loc.position);
    return loc;
}

// Tries a box reaching 1 unit sideways and only then one of 16, so the usual case of a point on or
// near the mesh stays cheap.
std::optional<NavLocation> NavMesh::Snap(const Vec3& point) const {
    const float h = std::max(2.0f, _settings.agentHeight);
    if (auto loc = FindNearest(point, Vec3(1.0f, h, 1.0f))) return loc;
    return FindNearest(point, Vec3(16.0f, h, 16.0f));
}

std::optional<NavLocation> NavMesh::FindNearestAnywhere(const Vec3& point) const {
    if (!HasMesh()) return std::nullopt;
    if (auto loc = Snap(point)) return loc;
    // The box is centred on the point and must reach the mesh's far side. A point at x 100 with a
    // mesh centred on 0 and extents of 10 gives 111, which reaches to -11.
    const Vec3 far = glm::abs(point - _meshBounds.center) + _meshBounds.extents + Vec3(1.0f);
    return FindNearest(point, far);
}

NavLocation NavMesh::MoveAlongSurface(const NavLocation& from, const Vec3& to) const {
    // The query refuses a polygon that is not (or no longer) on the mesh,
    // which leaves the agent where it was.
    if (!HasMesh() || from.poly == 0) return from;
    float result[3];
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    if (dtStatusFailed(_detour->query->moveAlongSurface(static_cast<dtPolyRef>(from.poly), &from.position.x,
                                                        &to.x, &_detour->filter, result, visited, &nvisited,
                                                        kMaxVisited)) ||
        nvisited == 0)
        return from;
    // The last polygon visited is the one the move ended in. Detour does not put the result on the
    // surface, so its height is looked up next.
    NavLocation loc{visited[nvisited - 1], Vec3(result[0], result[1], result[2])};
    loc.position.y = Height(loc.poly, loc.position);
    return loc;
}

NavPath NavMesh::PlanPath(const NavLocation& from, const Vec3& to) const {
    NavPath path;
    // The early returns hand back the path without corners.
    if (!IsValid(from.poly)) return path;
    const auto goal = FindNearestAnywhere(to);
    if (!goal) return path;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus status = _detour->query->findPath(
        static_cast<dtPolyRef>(from.poly), static_cast<dtPolyRef>(goal->poly), &from.position.x,
        &goal->position.x, &_detour->filter, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(status) || npolys == 0) return path;
    Vec3 end = goal->position;
    // Both tests are needed: a full polygon buffer or an exhausted search can end the corridor
    // before the goal.
    const bool reached =
        polys[npolys - 1] == static_cast<dtPolyRef>(goal->poly) && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (!reached) {
        // The goal lies where the start cannot reach: end as close as possible.
        float closest[3];
        // Measured from the point that was asked for, not from the goal found on the mesh. If it
        // fails, the goal stays the target and is pulled into the corridor's last polygon.
        if (dtStatusSucceed(_detour->query->closestPointOnPoly(polys[npolys - 1], &to.x, closest, nullptr)))
            end = Vec3(closest[0], closest[1], closest[2]);
    }
    float corners[kMaxCorners * 3];
    int ncorners = 0;
    if (dtStatusFailed(_detour->query->findStraightPath(&from.position.x, &end.x, polys, npolys, corners,
                                                        nullptr, nullptr, &ncorners, kMaxCorners)) ||
        ncorners == 0)
        return path;
    for (int i = 0; i < ncorners; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    // The library may shift the first corner onto its polygon; putting the agent's own position
    // back keeps the path from starting with a jump.
    path.corners.front() = from.position;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        Vec3& c = path.corners[i];
        // Corner heights come from the coarse polygons, so each is looked up again within a narrow
        // column. A corner with no polygon nearby keeps its height.
        if (auto loc = FindNearest(c, Vec3(0.1f, _settings.agentHeight, 0.1f))) c.y = loc->position.y;
    }
    path.status = reached ? NavPathStatus::PathComplete : NavPathStatus::PathPartial;
    return path;
}

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& point, float maxDistance) {
    Refresh();
    // Refuses NaN as well as negative distances.
    if (!(maxDistance >= 0)) return std::nullopt;
    auto loc = FindNearest(point, Vec3(maxDistance));
    if (!loc) return std::nullopt;
    return loc->position;
}

std::optional<Vec3> NavMesh::ClosestPoint(const Vec3& point) {
    // Has to come before the test below, since a rebuild raises _version and so makes the kept
    // answer void.
    Refresh();
    // The same point asked again of the same mesh (a zone's point, every
    // frame while someone walks to it) has the same answer.
    if (_closest.version == _version && _closest.point == point) return _closest.result;
    auto loc = FindNearestAnywhere(point);
    // A failed search is kept too, so a point with no answer is not searched again until the mesh
    // or the point changes.
    _closest = {_version, point, loc ? std::optional<Vec3>(loc->position) : std::nullopt};
    return _closest.result;
}

NavPath NavMesh::CalculatePath(const Vec3& from, const Vec3& to) {
    Refresh();
    // The path begins at the nearest place on the mesh, so its first corner can differ from the
    // point given.
    auto start = FindNearestAnywhere(from);
    if (!start) return {};
    return PlanPath(*start, to);
}

} // namespace engine
