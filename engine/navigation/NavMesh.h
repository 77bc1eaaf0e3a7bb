#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/math/MathTypes.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSettings.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// A path over the mesh: the corner points to walk through, from the start to the end.
struct NavPath {
    std::vector<Vector3> corners;  // empty when the start or the end has no mesh near it
    bool partial = false;          // the end was unreachable: the path stops at the nearest reachable point
    float length = 0.0f;           // along the corners
};

struct NavRaycastHit {
    bool hit = false;     // a mesh border was met before the end
    Vector3 position{0};  // where the ray stopped (the end when nothing was hit)
    Vector3 normal{0};    // the border's normal in the ground plane; zero when nothing was hit
    float distance = 0.0f;
};

// A navigation mesh built with Recast, tile by tile, and queried with Detour. Not thread-safe: the
// queries share one Detour query object.
class NavMesh {
public:
    // A tall box: points well above or below the ground still find it, as long as they are within
    // 2 m of it sideways.
    static constexpr Vector3 kDefaultExtents{2.0f, 50.0f, 2.0f};

    // Null with the reason in `error` when the settings are bad or Recast fails. A geometry with
    // nothing walkable gives an empty mesh, on which every query finds nothing.
    static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                          std::string* error);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The nearest point on the mesh within `extents` (half sizes of a search box) of `point`.
    std::optional<Vector3> FindNearestPoint(const Vector3& point, const Vector3& extents = kDefaultExtents) const;

    // Both ends are first put on the mesh with the default extents.
    NavPath FindPath(const Vector3& start, const Vector3& end) const;

    // Walks a ray along the mesh surface from `start` (put on the mesh first) toward `end`.
    NavRaycastHit Raycast(const Vector3& start, const Vector3& end) const;

    // True when the point stands over the mesh, within `maxHeight` above or below its surface.
    bool IsOnMesh(const Vector3& point, float maxHeight = 0.5f) const;

    const NavMeshSettings& Settings() const { return settings_; }
    int TileCount() const { return tileCount_; }
    int PolygonCount() const { return polyCount_; }
    Vector3 BoundsMin() const { return boundsMin_; }
    Vector3 BoundsMax() const { return boundsMax_; }
    // The largest half-size any nearest-polygon search of this mesh has used so far.
    Vector3 WidestSearch() const { return widestSearch_; }

    // For the crowd and other Detour users in the engine.
    dtNavMesh* DetourMesh() const { return mesh_; }
    dtNavMeshQuery* DetourQuery() const { return query_; }
    const dtQueryFilter& Filter() const { return *filter_; }
    // The nearest polygon and point; 0 when none is within the extents.
    dtPolyRef FindNearestPoly(const Vector3& point, const Vector3& extents, Vector3* nearest) const;
    // Like FindNearestPoly, but when nothing is near it widens the search until it covers the whole
    // mesh; a point off the mesh is put on the mesh's bounds first, so no search is wider than them.
    dtPolyRef FindNearestPolyAnywhere(const Vector3& point, Vector3* nearest) const;
    // A polygon path from a point on `startRef` toward a point on `endRef`. When `endRef` cannot be
    // reached the path ends at the polygon nearest to it and `end` is moved into that polygon.
    // Returns false when no path exists at all.
    bool FindPolyPath(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef, Vector3* end,
                      std::vector<dtPolyRef>* path, bool* partial) const;
    // The corner points of a polygon path and their total length.
    float StraightPath(const Vector3& start, const Vector3& end, const dtPolyRef* path, int count,
                       std::vector<Vector3>* corners) const;

private:
    NavMesh() = default;

    NavMeshSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    int tileCount_ = 0;
    int polyCount_ = 0;
    Vector3 boundsMin_{0};
    Vector3 boundsMax_{0};
    mutable Vector3 widestSearch_{0};
};

}  // namespace engine
