// NavMesh: querying, with Detour.
#include "engine/navigation/NavMesh.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/navigation/NavMeshDetail.h"

namespace engine {

using namespace navmesh_detail;

namespace {

// Longest polygon path a search can return. Detour keeps the start of a longer path, so it no
// longer ends at the target polygon and FindPolyPath reports it as partial.
constexpr int kMaxPathPolys = 4096;

}  // namespace


// Returns 0 both when Detour fails and when the box holds no polygon. `nearest` is written only on
// a find, so after a 0 the caller's vector keeps its old value.
dtPolyRef NavMesh::FindNearestPoly(const Vector3& point, const Vector3& extents, Vector3* nearest) const {
    // Detour turns coordinates into tile indices; a NaN there is undefined behaviour.
    if (!Finite(point) || !Finite(extents)) return 0;
    dtPolyRef ref = 0;
    float out[3] = {point.x, point.y, point.z};
    const float ext[3] = {std::abs(extents.x), std::abs(extents.y), std::abs(extents.z)};
    // Recorded before the query runs, so searches that find nothing count too. This is a write
    // inside a const method, which the mutable member allows.
    widestSearch_ = glm::max(widestSearch_, Vector3(ext[0], ext[1], ext[2]));
    if (dtStatusFailed(query_->findNearestPoly(&point.x, ext, filter_.get(), &ref, out))) return 0;
    if (ref && nearest) *nearest = ToVec(out);
    return ref;
}

// Tries the default box around the point itself, then ever wider boxes around the clamped point. A
// polygon is missed only when the point is not finite, the mesh has no tiles or the widest box
// finds nothing.
dtPolyRef NavMesh::FindNearestPolyAnywhere(const Vector3& point, Vector3* nearest) const {
    if (!Finite(point)) return 0;
    Vector3 found;
    dtPolyRef ref = FindNearestPoly(point, kDefaultExtents, &found);
    if (!ref && tileCount_ > 0) {
        // A point off the mesh is first put on the mesh's bounds, so no search is wider than the mesh
        // itself: the distance to a point 40 km below once became the half-size of the search, and
        // each search scanned tens of thousands of tiles per axis.
        const Vector3 from = glm::clamp(point, boundsMin_, boundsMax_);
        const Vector3 size = boundsMax_ - boundsMin_;
        // The half-size is a full side of the bounds plus a margin, so a box centred anywhere
        // inside them, even in a corner, covers the whole mesh.
        const float reach = std::max(size.x, size.z) + 1.0f;
        const float tall = std::max(kDefaultExtents.y, size.y + 1.0f);
        // On bounds 100 m wide, reach is 101 and the half-sizes tried are 8, 32 and then 101 (128
        // cut down to reach), after which the loop ends even without a find.
        for (float e = kDefaultExtents.x * 4.0f; !ref; e *= 4.0f) {
            ref = FindNearestPoly(from, Vector3(std::min(e, reach), tall, std::min(e, reach)), &found);
            if (e >= reach) break;
        }
        // An 8 m box may find a point 11 m away near its corner while one 9 m straight ahead lies
        // outside it. The second search, 11.01 m wide each way, takes in both.
        if (ref) {
            // A wider box may only now hold the nearest point: look again within the distance found.
            const float d = std::min(glm::length(found - from) + 0.01f, reach);
            Vector3 closer;
            const dtPolyRef again = FindNearestPoly(from, Vector3(d, tall, d), &closer);
            if (again) {
                ref = again;
                found = closer;
            }
        }
    }
    if (ref && nearest) *nearest = found;
    return ref;
}

std::optional<Vector3> NavMesh::FindNearestPoint(const Vector3& point, const Vector3& extents) const {
    Vector3 nearest;
    if (!FindNearestPoly(point, extents, &nearest)) return std::nullopt;
    return nearest;
}

// `start` must lie on `startRef`. On failure `path` is emptied, while `end` and `partial` are left
// as they were.
bool NavMesh::FindPolyPath(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef, Vector3* end,
                           std::vector<dtPolyRef>* path, bool* partial) const {
    // Detour writes into a plain array, so the vector is opened to full size first and cut to the
    // real count afterwards.
    path->resize(kMaxPathPolys);
    int count = 0;
    const dtStatus status = query_->findPath(startRef, endRef, &start.x, &end->x, filter_.get(), path->data(),
                                             &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        path->clear();
        return false;
    }
    path->resize(static_cast<size_t>(count));
    *partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path->back() != endRef;
    if (*partial) {
        // The end moves to the reachable point nearest to it.
        float clamped[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(path->back(), &end->x, clamped, nullptr))) *end = ToVec(clamped);
    }
    return true;
}

// Pass null for `corners` when only the length is wanted. The length runs straight from corner to
// corner, so rises and dips between two corners are not counted.
float NavMesh::StraightPath(const Vector3& start, const Vector3& end, const dtPolyRef* path, int count,
                            std::vector<Vector3>* corners) const {
    // Three polygons share two crossed edges, so with the start and end the path has at most 4
    // corners, and the buffer holds 5.
    const int maxCorners = count + 2;
    std::vector<float> points(static_cast<size_t>(maxCorners) * 3);
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, path, count, points.data(), nullptr, nullptr, &n,
                                                maxCorners)) ||
        n == 0) {
        if (corners) corners->clear();
        return 0.0f;
    }
    float length = 0.0f;
    if (corners) corners->clear();
    for (int i = 0; i < n; ++i) {
        const Vector3 p = ToVec(&points[static_cast<size_t>(i) * 3]);
        if (i > 0) length += glm::length(p - ToVec(&points[static_cast<size_t>(i - 1) * 3]));
        if (corners) corners->push_back(p);
    }
    return length;
}

// The start must have mesh within the default extents, but the end is searched for over the whole
// mesh. An early return leaves `corners` empty, `length` zero and `partial` false, so test
// `corners` to see whether a path was found.
NavPath NavMesh::FindPath(const Vector3& start, const Vector3& end) const {
    NavPath result;
    Vector3 from, to;
    const dtPolyRef startRef = FindNearestPoly(start, kDefaultExtents, &from);
    if (!startRef) return result;
    const dtPolyRef endRef = FindNearestPolyAnywhere(end, &to);
    if (!endRef) return result;
    std::vector<dtPolyRef> polys;
    if (!FindPolyPath(startRef, from, endRef, &to, &polys, &result.partial)) return result;
    // Must follow FindPolyPath, which moves `to` when the path is partial; the corners then finish
    // at the point that can be reached.
    result.length = StraightPath(from, to, polys.data(), static_cast<int>(polys.size()), &result.corners);
    return result;
}

NavRaycastHit NavMesh::Raycast(const Vector3& start, const Vector3& end) const {
    NavRaycastHit result;
    Vector3 from;
    const dtPolyRef startRef = FindNearestPoly(start, kDefaultExtents, &from);
    // `start` was checked inside FindNearestPoly; `end` never passes through it, so it is checked
    // here.
    if (!startRef || !Finite(end)) return result;
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    dtPolyRef visited[256];
    int visitedCount = 0;
    // Detour casts in the ground plane, so the target takes the start's height and the real height
    // is looked up at the end.
    const Vector3 target(end.x, from.y, end.z);
    if (dtStatusFailed(
            query_->raycast(startRef, &from.x, &target.x, filter_.get(), &t, normal, visited, &visitedCount, 256))) {
        result.position = from;
        return result;
    }
    // `t` is the fraction of the ray walked before a border, and Detour sets it to a huge value
    // when none is met. On a 10 m ray, 0.4 is a hit 4 m along.
    result.hit = t <= 1.0f;
    const float along = result.hit ? t : 1.0f;
    Vector3 p = from + (target - from) * along;
    // The last polygon visited gives the ground height at the stopping point. If that lookup
    // fails, the start's height stays.
    if (visitedCount > 0) {
        float h = p.y;
        if (dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], &p.x, &h))) p.y = h;
    }
    result.position = p;
    result.normal = result.hit ? ToVec(normal) : Vector3(0.0f);
    result.distance = glm::length(p - from);
    return result;
}

// The search matches whole polygons that touch a thin box, so the point found is measured again. A
// point 3 cm past an edge is found by the 5 cm box but refused, since 0.0009 exceeds 1e-4, the
// square of 1 cm.
bool NavMesh::IsOnMesh(const Vector3& point, float maxHeight) const {
    Vector3 nearest;
    const float h = std::max(std::abs(maxHeight), 0.001f);
    if (!FindNearestPoly(point, Vector3(0.05f, h, 0.05f), &nearest)) return false;
    const float dx = nearest.x - point.x, dz = nearest.z - point.z;
    return dx * dx + dz * dz <= 1e-4f && std::abs(nearest.y - point.y) <= h;
}


}  // namespace engine
