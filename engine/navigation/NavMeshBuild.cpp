// NavMesh: building, with Recast, tile by tile. The build's steps are numbered in NavMesh::Build.
#include "engine/navigation/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshDetail.h"

namespace engine {

using namespace navmesh_detail;

namespace {

// Detour refs are 32 bits, of which at least 10 are the salt.
constexpr int kRefBits = 22;
constexpr int kMaxTileBits = 14;
constexpr int kQueryNodes = 8192;

// Keeps Recast's last error so that a failed build can say what went wrong.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
    }
};

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

int CeilLog2(unsigned int v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}


// What every tile build shares.
struct TileJob {
    const NavMeshGeometry& geometry;
    const std::vector<unsigned char>& areas;
    const std::vector<unsigned char>& upFacing;  // faces gentle enough to stand on, walkable or not
    float snapTolerance;
    const rcConfig& base;
    BuildContext& ctx;
    float tileWorld;
    float originX, originZ;
};

// Adds the solid pieces as one span per column, from their lowest to their highest point over the
// cell's centre, so that ground inside a box or under an obstacle is not walkable and cannot take a
// projected point. Columns a piece only grazes are already blocked by its rasterized faces.
bool FillSolids(TileJob& job, const std::vector<int>& shapes, rcHeightfield& hf) {
    const std::vector<float>& verts = job.geometry.Vertices();
    const std::vector<int>& indices = job.geometry.Indices();
    const int cells = hf.width * hf.height;
    // lo is NaN for a column the current piece has not reached yet.
    std::vector<float> lo(static_cast<size_t>(cells), std::nanf("")), hi(static_cast<size_t>(cells));
    std::vector<int> touched;
    for (int s : shapes) {
        const auto& shape = job.geometry.Shapes()[static_cast<size_t>(s)];
        if (!shape.solid) continue;
        touched.clear();
        for (int t = shape.firstTriangle; t < shape.firstTriangle + shape.triangleCount; ++t) {
            Vector3 v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = ToVec(&verts[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + k]) * 3]);
            const float area = (v[1].x - v[0].x) * (v[2].z - v[0].z) - (v[2].x - v[0].x) * (v[1].z - v[0].z);
            if (std::abs(area) < 1e-8f) continue;  // upright faces cover no cell centre
            const float minX = std::min({v[0].x, v[1].x, v[2].x}), maxX = std::max({v[0].x, v[1].x, v[2].x});
            const float minZ = std::min({v[0].z, v[1].z, v[2].z}), maxZ = std::max({v[0].z, v[1].z, v[2].z});
            const int x0 = std::max(0, static_cast<int>(std::ceil((minX - hf.bmin[0]) / hf.cs - 0.5f)));
            const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((maxX - hf.bmin[0]) / hf.cs - 0.5f)));
            const int z0 = std::max(0, static_cast<int>(std::ceil((minZ - hf.bmin[2]) / hf.cs - 0.5f)));
            const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((maxZ - hf.bmin[2]) / hf.cs - 0.5f)));
            for (int z = z0; z <= z1; ++z) {
                const float pz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs;
                for (int x = x0; x <= x1; ++x) {
                    const float px = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs;
                    // Barycentric weights of the cell centre in the triangle's ground-plane shadow.
                    const float w1 = ((px - v[0].x) * (v[2].z - v[0].z) - (v[2].x - v[0].x) * (pz - v[0].z)) / area;
                    const float w2 = ((v[1].x - v[0].x) * (pz - v[0].z) - (px - v[0].x) * (v[1].z - v[0].z)) / area;
                    const float w0 = 1.0f - w1 - w2;
                    if (w0 < -1e-5f || w1 < -1e-5f || w2 < -1e-5f) continue;
                    const float y = w0 * v[0].y + w1 * v[1].y + w2 * v[2].y;
                    const int cell = z * hf.width + x;
                    if (std::isnan(lo[static_cast<size_t>(cell)])) {
                        lo[static_cast<size_t>(cell)] = y;
                        hi[static_cast<size_t>(cell)] = y;
                        touched.push_back(cell);
                    } else {
                        lo[static_cast<size_t>(cell)] = std::min(lo[static_cast<size_t>(cell)], y);
                        hi[static_cast<size_t>(cell)] = std::max(hi[static_cast<size_t>(cell)], y);
                    }
                }
            }
        }
        const float top = static_cast<float>(RC_SPAN_MAX_HEIGHT);
        for (int cell : touched) {
            const float bottom = (lo[static_cast<size_t>(cell)] - hf.bmin[1]) / hf.ch;
            const float ceiling = (hi[static_cast<size_t>(cell)] - hf.bmin[1]) / hf.ch;
            lo[static_cast<size_t>(cell)] = std::nanf("");
            if (ceiling < 0.0f || bottom > top) continue;  // wholly below or above the column
            const auto smin = static_cast<unsigned short>(std::clamp(std::floor(bottom), 0.0f, top));
            const auto smax = static_cast<unsigned short>(std::clamp(std::ceil(ceiling), 0.0f, top));
            if (!rcAddSpan(&job.ctx, hf, cell % hf.width, cell / hf.width, smin, std::max(smin, smax), RC_NULL_AREA,
                           job.base.walkableClimb))
                return false;
        }
    }
    return true;
}

// Recast keeps the highest point of each cell, so on a slope its voxels stand above the ground by up
// to a cell's rise. Each walkable span takes the height of the real surface at its cell's centre, so
// that the detail mesh is sampled from the true ground.
void CorrectSpanHeights(const TileJob& job, const std::vector<int>& triangles, rcCompactHeightfield& chf) {
    const std::vector<float>& verts = job.geometry.Vertices();
    const std::vector<int>& indices = job.geometry.Indices();
    std::vector<float> bestDiff(static_cast<size_t>(chf.spanCount), job.snapTolerance);
    std::vector<float> bestHeight(static_cast<size_t>(chf.spanCount), std::nanf(""));
    for (int t : triangles) {
        if (!job.upFacing[static_cast<size_t>(t)]) continue;
        Vector3 v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = ToVec(&verts[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + k]) * 3]);
        const float area = (v[1].x - v[0].x) * (v[2].z - v[0].z) - (v[2].x - v[0].x) * (v[1].z - v[0].z);
        if (std::abs(area) < 1e-8f) continue;
        const float minX = std::min({v[0].x, v[1].x, v[2].x}), maxX = std::max({v[0].x, v[1].x, v[2].x});
        const float minZ = std::min({v[0].z, v[1].z, v[2].z}), maxZ = std::max({v[0].z, v[1].z, v[2].z});
        const int x0 = std::max(0, static_cast<int>(std::ceil((minX - chf.bmin[0]) / chf.cs - 0.5f)));
        const int x1 = std::min(chf.width - 1, static_cast<int>(std::floor((maxX - chf.bmin[0]) / chf.cs - 0.5f)));
        const int z0 = std::max(0, static_cast<int>(std::ceil((minZ - chf.bmin[2]) / chf.cs - 0.5f)));
        const int z1 = std::min(chf.height - 1, static_cast<int>(std::floor((maxZ - chf.bmin[2]) / chf.cs - 0.5f)));
        for (int z = z0; z <= z1; ++z) {
            const float pz = chf.bmin[2] + (static_cast<float>(z) + 0.5f) * chf.cs;
            for (int x = x0; x <= x1; ++x) {
                const float px = chf.bmin[0] + (static_cast<float>(x) + 0.5f) * chf.cs;
                const float w1 = ((px - v[0].x) * (v[2].z - v[0].z) - (v[2].x - v[0].x) * (pz - v[0].z)) / area;
                const float w2 = ((v[1].x - v[0].x) * (pz - v[0].z) - (px - v[0].x) * (v[1].z - v[0].z)) / area;
                const float w0 = 1.0f - w1 - w2;
                if (w0 < -1e-5f || w1 < -1e-5f || w2 < -1e-5f) continue;
                const float h = w0 * v[0].y + w1 * v[1].y + w2 * v[2].y;
                const rcCompactCell& cell = chf.cells[x + z * chf.width];
                for (unsigned int i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                    if (chf.areas[i] == RC_NULL_AREA) continue;
                    const float d = std::abs(h - (chf.bmin[1] + static_cast<float>(chf.spans[i].y) * chf.ch));
                    if (d < bestDiff[i]) {
                        bestDiff[i] = d;
                        bestHeight[i] = h;
                    }
                }
            }
        }
    }
    for (int i = 0; i < chf.spanCount; ++i) {
        if (std::isnan(bestHeight[static_cast<size_t>(i)])) continue;
        const float cell = std::round((bestHeight[static_cast<size_t>(i)] - chf.bmin[1]) / chf.ch);
        chf.spans[i].y = static_cast<unsigned short>(std::clamp(cell, 0.0f, static_cast<float>(RC_SPAN_MAX_HEIGHT)));
    }
}

// Polygon corners take the highest of the four cells around them, and detail vertices fall between
// cell centres: both are put back onto the real surface they stand over (the face within
// `snapTolerance` of their height, nearest to it).
void SnapHeights(const TileJob& job, const std::vector<int>& triangles, rcPolyMesh& pmesh, rcPolyMeshDetail& dmesh) {
    const std::vector<float>& verts = job.geometry.Vertices();
    const std::vector<int>& indices = job.geometry.Indices();
    std::vector<int> faces;
    for (int t : triangles)
        if (job.upFacing[static_cast<size_t>(t)]) faces.push_back(t);
    if (faces.empty()) return;
    auto surface = [&](float x, float y, float z, float* out) {
        float best = job.snapTolerance;
        bool found = false;
        for (int t : faces) {
            const int* tri = &indices[static_cast<size_t>(t) * 3];
            const float* a = &verts[static_cast<size_t>(tri[0]) * 3];
            const float* b = &verts[static_cast<size_t>(tri[1]) * 3];
            const float* c = &verts[static_cast<size_t>(tri[2]) * 3];
            if (x < std::min({a[0], b[0], c[0]}) - 1e-3f || x > std::max({a[0], b[0], c[0]}) + 1e-3f ||
                z < std::min({a[2], b[2], c[2]}) - 1e-3f || z > std::max({a[2], b[2], c[2]}) + 1e-3f)
                continue;
            const float area = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
            const float w1 = ((x - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (z - a[2])) / area;
            const float w2 = ((b[0] - a[0]) * (z - a[2]) - (x - a[0]) * (b[2] - a[2])) / area;
            const float w0 = 1.0f - w1 - w2;
            constexpr float kEdge = -1e-4f;
            if (w0 < kEdge || w1 < kEdge || w2 < kEdge) continue;
            const float h = w0 * a[1] + w1 * b[1] + w2 * c[1];
            if (std::abs(h - y) <= best) {
                best = std::abs(h - y);
                *out = h;
                found = true;
            }
        }
        return found;
    };
    const float cs = pmesh.cs, ch = pmesh.ch;
    for (int i = 0; i < pmesh.nverts; ++i) {
        unsigned short* v = &pmesh.verts[i * 3];
        const float x = pmesh.bmin[0] + static_cast<float>(v[0]) * cs;
        const float y = pmesh.bmin[1] + static_cast<float>(v[1]) * ch;
        const float z = pmesh.bmin[2] + static_cast<float>(v[2]) * cs;
        float h = 0.0f;
        if (surface(x, y, z, &h)) {
            const float cell = std::round((h - pmesh.bmin[1]) / ch);
            v[1] = static_cast<unsigned short>(std::clamp(cell, 0.0f, 65535.0f));
        }
    }
    // Each detail sub-mesh starts with copies of its polygon's corners, which Detour does not use.
    for (int m = 0; m < dmesh.nmeshes; ++m) {
        const unsigned int* sub = &dmesh.meshes[m * 4];
        int corners = 0;
        for (int k = 0; k < pmesh.nvp; ++k)
            if (pmesh.polys[m * 2 * pmesh.nvp + k] != RC_MESH_NULL_IDX) ++corners;
        for (unsigned int k = sub[0] + static_cast<unsigned int>(corners); k < sub[0] + sub[1]; ++k) {
            float* dv = &dmesh.verts[k * 3];
            float h = 0.0f;
            if (surface(dv[0], dv[1], dv[2], &h)) dv[1] = h;
        }
    }
}

// Step 6 of the build, for one tile: its Detour data; `data` stays null for a tile with nothing walkable.
bool BuildTile(TileJob& job, int tx, int tz, const std::vector<int>& triangles, const std::vector<int>& shapes,
               unsigned char** data, int* dataSize, int* polyCount, std::string* error) {
    *data = nullptr;
    *dataSize = 0;
    *polyCount = 0;
    rcConfig cfg = job.base;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = job.originX + static_cast<float>(tx) * job.tileWorld - border;
    cfg.bmin[2] = job.originZ + static_cast<float>(tz) * job.tileWorld - border;
    cfg.bmax[0] = job.originX + static_cast<float>(tx + 1) * job.tileWorld + border;
    cfg.bmax[2] = job.originZ + static_cast<float>(tz + 1) * job.tileWorld + border;

    auto fail = [&](const char* step) {
        *error = std::string("NavMesh::Build: ") + step + " failed for tile (" + std::to_string(tx) + ", " +
                 std::to_string(tz) + ")" + (job.ctx.lastError.empty() ? "" : ": " + job.ctx.lastError);
        return false;
    };

    // 6.1. Rasterize every triangle with its own area, then the solid pieces as filled columns.
    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&job.ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("creating the height field");
    const float* verts = job.geometry.Vertices().data();
    const int* indices = job.geometry.Indices().data();
    for (int t : triangles) {
        const int* tri = indices + t * 3;
        if (!rcRasterizeTriangle(&job.ctx, verts + tri[0] * 3, verts + tri[1] * 3, verts + tri[2] * 3,
                                 job.areas[static_cast<size_t>(t)], *hf, cfg.walkableClimb))
            return fail("rasterizing");
    }
    // After the faces: a column filled first would hand its top's area to any face merged into it.
    if (!FillSolids(job, shapes, *hf)) return fail("filling the solid pieces");

    // 6.2. Filter spans an agent cannot stand on.
    rcFilterLowHangingWalkableObstacles(&job.ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&job.ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&job.ctx, cfg.walkableHeight, *hf);

    // 6.3. Compact the field and keep the agent's radius away from every border.
    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&job.ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("compacting the height field");
    hf.reset();
    if (!rcErodeWalkableArea(&job.ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
    CorrectSpanHeights(job, triangles, *chf);

    // 6.4. Partition into regions (watershed gives the best polygons for open ground).
    if (!rcBuildDistanceField(&job.ctx, *chf)) return fail("building the distance field");
    if (!rcBuildRegions(&job.ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("building regions");

    // 6.5. Trace and simplify the region outlines.
    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&job.ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("building contours");
    if (cset->nconts == 0) return true;

    // 6.6. Build polygons, then the detail mesh that follows the ground's height.
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&job.ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail("building polygons (lower NavMeshSettings.tileSize if a tile has too many vertices)");
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&job.ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("building the detail mesh");
    if (pmesh->npolys == 0) return true;
    SnapHeights(job, triangles, *pmesh, *dmesh);

    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = 0;
            pmesh->flags[i] = kWalkableFlag;
        }
    }

    // 6.7. Hand the tile over to Detour.
    dtNavMeshCreateParams params;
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
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, data, dataSize)) return fail("creating the Detour tile data");
    *polyCount = pmesh->npolys;
    return true;
}


}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                        std::string* error) {
    std::string localError;
    if (!error) error = &localError;
    if (!settings.Validate(error)) return nullptr;

    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = settings;
    nav->filter_ = std::make_unique<dtQueryFilter>();
    nav->filter_->setIncludeFlags(kWalkableFlag);
    nav->filter_->setExcludeFlags(0);
    nav->boundsMin_ = geometry.BoundsMin();
    nav->boundsMax_ = geometry.BoundsMax();

    // 1. Recast's configuration from the settings.
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = settings.maxSimplificationError;
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(settings.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = settings.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Below about one cell Recast cannot sample more finely than the voxels it already has.
    cfg.detailSampleDist = settings.detailSampleDistance < 0.9f * cfg.cs ? 0.0f : settings.detailSampleDistance;
    cfg.detailSampleMaxError = settings.detailSampleMaxError;

    // 2. The tile grid over the geometry, and the Detour mesh and query sized for it.
    const Vector3 bmin = geometry.BoundsMin();
    const Vector3 bmax = geometry.BoundsMax();

    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    int gridW = 0, gridH = 0;
    rcCalcGridSize(&bmin.x, &bmax.x, cfg.cs, &gridW, &gridH);
    const int tilesX = std::max(1, (gridW + cfg.tileSize - 1) / cfg.tileSize);
    const int tilesZ = std::max(1, (gridH + cfg.tileSize - 1) / cfg.tileSize);
    const int tileBits = CeilLog2(static_cast<unsigned int>(tilesX * tilesZ));
    if (tileBits > kMaxTileBits) {
        *error = "NavMesh::Build: the geometry needs " + std::to_string(tilesX * tilesZ) +
                 " tiles; raise NavMeshSettings.tileSize or NavMeshSettings.cellSize";
        return nullptr;
    }
    const int polyBits = kRefBits - tileBits;

    nav->mesh_ = dtAllocNavMesh();
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->mesh_ || !nav->query_) {
        *error = "NavMesh::Build: out of memory";
        return nullptr;
    }
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    params.orig[0] = bmin.x;
    params.orig[1] = bmin.y;
    params.orig[2] = bmin.z;
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (dtStatusFailed(nav->mesh_->init(&params)) || dtStatusFailed(nav->query_->init(nav->mesh_, kQueryNodes))) {
        *error = "NavMesh::Build: Detour could not set up the mesh";
        return nullptr;
    }

    // 3. Walkable triangles keep Recast's walkable area where their slope allows; the rest block.
    const std::vector<float>& verts = geometry.Vertices();
    const std::vector<int>& indices = geometry.Indices();
    const int triCount = geometry.TriangleCount();
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
    std::vector<unsigned char> upFacing(static_cast<size_t>(triCount), 0);
    const float minUp = std::cos(settings.agentMaxSlope * RC_PI / 180.0f);
    for (int t = 0; t < triCount; ++t) {
        const Vector3 a = ToVec(&verts[static_cast<size_t>(indices[static_cast<size_t>(t) * 3]) * 3]);
        const Vector3 b = ToVec(&verts[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + 1]) * 3]);
        const Vector3 c = ToVec(&verts[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + 2]) * 3]);
        const Vector3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (!(len > 0.0f && n.y / len > minUp)) continue;
        upFacing[static_cast<size_t>(t)] = 1;
        if (geometry.IsWalkable(t)) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
    }

    // 4. The voxel column only needs to hold the walkable surfaces (obstacles are clipped to it), with
    // an agent's height above the highest.
    float walkLo = FLT_MAX, walkHi = -FLT_MAX;
    for (int t = 0; t < triCount; ++t) {
        if (areas[static_cast<size_t>(t)] != RC_WALKABLE_AREA) continue;
        for (int k = 0; k < 3; ++k) {
            const float y = verts[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + k]) * 3 + 1];
            walkLo = std::min(walkLo, y);
            walkHi = std::max(walkHi, y);
        }
    }
    if (walkLo > walkHi) return nav;  // nothing to stand on: an empty mesh
    // Recast rounds a surface up to the next voxel boundary. With the boundaries a hair below every
    // multiple of the cell height, ground at a round height is kept almost exactly, and any other
    // ground sits at most one cell height above the real one.
    cfg.bmin[1] = (std::floor(walkLo / cfg.ch) - 2.0f) * cfg.ch + 0.02f * cfg.ch;
    cfg.bmax[1] = walkHi + settings.agentHeight + cfg.ch * 2.0f;
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        *error = "NavMesh::Build: the walkable surfaces span " + std::to_string(walkHi - walkLo) +
                 " m in height, more than NavMeshSettings.cellHeight allows (" +
                 std::to_string(static_cast<float>(RC_SPAN_MAX_HEIGHT - 4) * cfg.ch - settings.agentHeight) +
                 " m); raise cellHeight";
        return nullptr;
    }

    // 5. Sort triangles and solid pieces into the tiles they touch (with the tile border).
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    std::vector<std::vector<int>> tileTris(static_cast<size_t>(tilesX * tilesZ));
    std::vector<std::vector<int>> tileShapes(static_cast<size_t>(tilesX * tilesZ));
    auto tileRange = [&](float lo, float hi, float origin, int count, int* first, int* last) {
        *first = std::clamp(static_cast<int>(std::floor((lo - border - origin) / tileWorld)), 0, count - 1);
        *last = std::clamp(static_cast<int>(std::floor((hi + border - origin) / tileWorld)), 0, count - 1);
    };
    auto addToTiles = [&](std::vector<std::vector<int>>& lists, int item, const Vector3& lo, const Vector3& hi) {
        int x0, x1, z0, z1;
        tileRange(lo.x, hi.x, bmin.x, tilesX, &x0, &x1);
        tileRange(lo.z, hi.z, bmin.z, tilesZ, &z0, &z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) lists[static_cast<size_t>(z * tilesX + x)].push_back(item);
    };
    auto triBounds = [&](int t, Vector3* lo, Vector3* hi) {
        for (int k = 0; k < 3; ++k) {
            const Vector3 v = ToVec(&verts[static_cast<size_t>(indices[static_cast<size_t>(t) * 3 + k]) * 3]);
            *lo = k == 0 ? v : glm::min(*lo, v);
            *hi = k == 0 ? v : glm::max(*hi, v);
        }
    };
    for (int t = 0; t < triCount; ++t) {
        Vector3 lo, hi;
        triBounds(t, &lo, &hi);
        addToTiles(tileTris, t, lo, hi);
    }
    const auto& shapes = geometry.Shapes();
    for (int s = 0; s < static_cast<int>(shapes.size()); ++s) {
        const auto& shape = shapes[static_cast<size_t>(s)];
        if (!shape.solid || shape.triangleCount == 0) continue;
        Vector3 lo, hi;
        triBounds(shape.firstTriangle, &lo, &hi);
        for (int t = shape.firstTriangle + 1; t < shape.firstTriangle + shape.triangleCount; ++t) {
            Vector3 tlo, thi;
            triBounds(t, &tlo, &thi);
            lo = glm::min(lo, tlo);
            hi = glm::max(hi, thi);
        }
        addToTiles(tileShapes, s, lo, hi);
    }

    // 6. Build each tile that holds something walkable (BuildTile's steps 6.1 to 6.7) and add it to the mesh.
    BuildContext ctx;
    // How far Recast's surface may stray from the real one: a cell height of rounding, a cell's rise
    // on the steepest slope and the detail mesh's error.
    const float snapTolerance = 2.0f * cfg.ch + cfg.cs * std::tan(settings.agentMaxSlope * RC_PI / 180.0f) +
                                cfg.detailSampleMaxError + 0.05f;
    TileJob job{geometry, areas, upFacing, snapTolerance, cfg, ctx, tileWorld, bmin.x, bmin.z};
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            const size_t slot = static_cast<size_t>(tz * tilesX + tx);
            const auto& tris = tileTris[slot];
            if (std::none_of(tris.begin(), tris.end(), [&](int t) { return areas[static_cast<size_t>(t)] != 0; }))
                continue;
            unsigned char* data = nullptr;
            int dataSize = 0, polys = 0;
            if (!BuildTile(job, tx, tz, tileTris[slot], tileShapes[slot], &data, &dataSize, &polys, error))
                return nullptr;
            if (!data) continue;
            if (polys > params.maxPolys) {
                dtFree(data);
                *error = "NavMesh::Build: tile (" + std::to_string(tx) + ", " + std::to_string(tz) + ") has " +
                         std::to_string(polys) + " polygons, more than fit; lower NavMeshSettings.tileSize";
                return nullptr;
            }
            if (dtStatusFailed(nav->mesh_->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                *error = "NavMesh::Build: Detour refused tile (" + std::to_string(tx) + ", " + std::to_string(tz) + ")";
                return nullptr;
            }
            ++nav->tileCount_;
            nav->polyCount_ += polys;
        }
    }
    return nav;
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

}  // namespace engine
