// Navigation: the mesh built at scene load (Recast) and agents following paths on it (Detour).
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/navigation_world.h"
#include "engine/physics_world.h"
#include "platform/game.h"

namespace plat {

using nav_detail::AgentState;

namespace {

// Size in polygons of the path buffers and of an agent's corridor. Plan hands its buffer straight
// to the corridor, so the two must share this limit.
constexpr int kMaxPath = 256;
constexpr int kMaxNodes = 4096;
constexpr float kPlaceReach = 2.0f;         // an agent switched on or warped finds the mesh this near
constexpr float kDestinationReach = 10.0f;  // a destination farther than this from the mesh is off it
// Build sets this flag on walkable polygons and filter_ requires it, so a polygon without it is
// invisible to every query here.
constexpr unsigned short kWalkFlag = 1;

// Ties a Recast object to its own free function, so the early returns in Build release whatever
// was allocated up to that point.
template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Where(const Vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

std::string Describe(const NavMeshAgent& a) { return "NavMeshAgent on '" + a.gameObject().name() + "'"; }

// The convex hull of points in the x-z plane (monotone chain), as Recast polygon vertices.
std::vector<float> Footprint(std::vector<Vec3> pts) {
    // Needs at least one point, since pts.size() - 1 below would wrap on an empty list. Sorting by
    // x, then z, lets one pass forward build one side of the hull and one pass back build the
    // other. The corners (0,0), (0,1), (1,0), (1,1) come out as (0,0), (1,0), (1,1), (0,1).
    std::sort(pts.begin(), pts.end(), [](const Vec3& a, const Vec3& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    // Positive when b lies to one fixed side of the line from o to a, zero when the three are in
    // line. Popping on <= 0 therefore drops inner points, points along an edge and duplicates
    // alike.
    auto cross = [](const Vec3& o, const Vec3& a, const Vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vec3> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // t keeps the pass back from popping points of the finished first side; the last of those is
    // shared by both sides.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The pass back ends on the starting point again, so that repeated last entry is cut off. A
    // single point stays as it is.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (const Vec3& p : hull) out.insert(out.end(), {p.x, p.y, p.z});
    return out;
}

// Points spanning a collider's volume in world space.
std::vector<Vec3> Outline(const Collider& c) {
    // Gives 8 points for a box and 36 for the rounded shapes, so the result is not empty. Mesh
    // colliders have no case here and are filtered out by Build before the call.
    const physics_detail::Volume v = physics_detail::VolumeOf(c);
    std::vector<Vec3> pts;
    if (v.kind == ColliderKind::Box) {
        // The three low bits of i pick the sign on x, y and z: i = 5 gives +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1 ? 1.0f : -1.0f) * v.half.x, (i & 2 ? 1.0f : -1.0f) * v.half.y,
                              (i & 4 ? 1.0f : -1.0f) * v.half.z);
            pts.push_back(v.position + v.rotation * corner);
        }
        return pts;
    }
    // Rounded shapes are treated as two ends on a local axis, each with a level ring of 16 points
    // plus a top and a bottom. The ring gives the footprint and the top and bottom give the height
    // range. If halfSegment is zero, both ends coincide and Footprint drops the duplicates.
    Vec3 axis(0.0f);
    axis[v.axis] = v.halfSegment;
    const Vec3 ends[2] = {v.position + v.rotation * axis, v.position - v.rotation * axis};
    for (const Vec3& e : ends) {
        for (int k = 0; k < 16; ++k) {
            const float a = static_cast<float>(k) * kPi / 8.0f;
            pts.push_back(e + Vec3(std::cos(a) * v.radius, 0.0f, std::sin(a) * v.radius));
        }
        pts.push_back(e + Vec3(0.0f, v.radius, 0.0f));
        pts.push_back(e - Vec3(0.0f, v.radius, 0.0f));
    }
    return pts;
}

}  // namespace

nav_detail::AgentState::~AgentState() {
    // The world lists agents by raw pointer, so the state must take itself out before it goes. The
    // quiet form leaves the held body untouched.
    if (world) world->AgentOff(*this, true);
}

NavigationWorld::NavigationWorld(Scene& scene) : scene_(scene) {
    filter_.setIncludeFlags(kWalkFlag);
    filter_.setExcludeFlags(0);
}

NavigationWorld::~NavigationWorld() {
    // An agent's state can outlive this world; clearing the pointer keeps its destructor from
    // calling into a destroyed one.
    for (AgentState* a : agents_) a->world = nullptr;
    // The query refers to the mesh, so it is freed first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

void NavigationWorld::OnSceneBuilt() { EnsureBuilt(); }

void NavigationWorld::EnsureBuilt() {
    if (buildTried_) return;
    // Set before the work starts, because AgentOn calls EnsureBuilt again from the loop below. It
    // also means that a failed build is not tried again.
    buildTried_ = true;
    Build();
    // Agents kept from the last scene join this scene's mesh.
    for (const auto& o : scene_.objects()) {
        if (!o->kept() || !o->alive()) continue;
        for (const auto& c : o->components())
            if (auto* agent = dynamic_cast<NavMeshAgent*>(c.get()); agent && physics_detail::ShouldBeOn(*agent, true))
                AgentOn(*agent);
    }
}

// Gathers the ground triangles, runs them through the Recast stages in their fixed order, and
// packs the result for Detour. Every early return leaves both mesh_ and query_ null, and the other
// methods take a null query_ to mean that there is no mesh.
void NavigationWorld::Build() {
    Log& log = scene_.game().log();
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    const GroundSettings* settings = nullptr;
    for (const auto& o : scene_.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        const Ground* g = o->GetComponent<Ground>();
        if (!g || g->vertices().empty()) continue;
        // The first usable ground sets the cell sizes and agent dimensions for the whole mesh.
        // Slope and water are still read from each ground separately.
        if (!settings) settings = &g->settings();
        grounds_.emplace_back(const_cast<Ground*>(g));
        // Indices count from each ground's own first vertex, so they are shifted into the joined
        // list: after a ground with 4 vertices, index 0 of the next becomes 4.
        const int base = static_cast<int>(verts.size() / 3);
        for (const Vec3& v : g->vertices()) verts.insert(verts.end(), {v.x, v.y, v.z});
        const size_t firstTri = tris.size() / 3;
        for (uint32_t i : g->indices()) tris.push_back(base + static_cast<int>(i));
        // New triangles start as not walkable, and the marking below raises those that are flat
        // enough. Water is cleared after that, since marking would otherwise turn it walkable
        // again.
        areas.resize(tris.size() / 3, 0);
        rcContext probe(false);
        rcMarkWalkableTriangles(&probe, g->settings().agentMaxSlope, verts.data(), static_cast<int>(verts.size() / 3),
                                tris.data() + firstTri * 3, static_cast<int>(g->indices().size() / 3),
                                areas.data() + firstTri);
        if (!g->settings().waterWalkable)
            for (size_t t = 0; t < g->waterTriangles().size(); ++t)
                if (g->waterTriangles()[t]) areas[firstTri + t] = RC_NULL_AREA;
    }
    if (!settings) return;  // no ground: agents stand where they are

    const GroundSettings& s = *settings;
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = std::max(0.05f, s.navCellSize);
    cfg.ch = std::max(0.02f, s.navCellHeight);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes are turned into whole cells on the cautious side: height and radius round up, climb
    // rounds down. A radius of 0.5 with 0.3 cells becomes 2 cells, and a climb of 0.5 with 0.2
    // cells becomes 2, not 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, not world units. With a cell size of 0.25, 64 cells cover
    // 4 square units; isolated regions smaller than that are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most vertices a Detour polygon can hold, so a larger value would make the packing
    // step fail.
    cfg.maxVertsPerPoly = 6;
    // Agents stand on the ground's own heights, so the detail mesh only needs to follow it roughly.
    cfg.detailSampleDist = cfg.cs * 12.0f;
    cfg.detailSampleMaxError = cfg.ch * 2.0f;
    const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    // Flat ground has bounds with no height, so room is added below it and an agent's height is
    // added above it.
    cfg.bmin[1] -= cfg.ch * 2.0f;
    cfg.bmax[1] += s.agentHeight + cfg.ch * 2.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    auto fail = [&](const char* step) {
        log.Error(std::string("Navigation: the mesh could not be built (") + step + ")");
    };
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return fail("rasterise");
    // These filters work on the solid spans, so they must run before the compact heightfield is
    // made. They let agents step over low obstacles, then remove ledges, then remove places
    // without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact heightfield");
    // Later stages read the compact form, so the large solid heightfield is released early.
    solid.reset();

    // Marked obstacles are cut out before erosion, so agents keep their radius away from them too.
    for (const auto& o : scene_.objects()) {
        if (o->destroyed() || !o->activeInHierarchy() || !o->GetComponent<NavMeshObstacle>()) continue;
        for (Collider* c : o->GetComponentsInChildren<Collider>()) {
            if (!c->enabled() || c->isTrigger() || c->kind() == ColliderKind::Mesh) continue;
            const std::vector<Vec3> pts = Outline(*c);
            float lo = pts[0].y, hi = pts[0].y;
            for (const Vec3& p : pts) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
            std::vector<float> poly = Footprint(pts);
            // Fewer than three corners, or 9 floats, enclose no area, as with a collider seen
            // edge-on from above.
            if (poly.size() < 9) continue;
            // The cut starts an agent's height below the obstacle so that floor under a hanging
            // one is closed too. For a box from y = 1 to 3 and an agent 2 tall, it runs from -1 to
            // 3, which takes in a floor at 0 where the agent's head would hit.
            rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(poly.size() / 3), lo - s.agentHeight, hi,
                                 RC_NULL_AREA, *chf);
        }
    }
    // Erosion pulls the walkable area in by the agent's radius, so the agent's centre can follow
    // the mesh edge while its body stays clear of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode");
    // rcBuildRegions grows its regions from this distance field, so the order of the two is fixed.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
    ContourSet cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("contours");
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygons");
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("detail");
    // Detour cannot pack a mesh without polygons, so this case ends here with a warning instead of
    // an error.
    if (pmesh->npolys == 0) {
        log.Warning("Navigation: the ground has no walkable area; agents stand where they are");
        return;
    }
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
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
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets box lookups such as findNearestPoly skip most polygons instead of testing each
    // one.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return fail("Detour data; the ground may be too large for its cell size");
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        // The mesh owns data only after init succeeds, when DT_TILE_FREE_DATA makes it free the
        // block itself. On failure it must be freed here.
        dtFree(data);
        dtFreeNavMesh(mesh_);
        mesh_ = nullptr;
        return fail("Detour mesh");
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxNodes))) {
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
        dtFreeNavMesh(mesh_);
        mesh_ = nullptr;
        return fail("Detour query");
    }
}

// Keeps x and z and takes the height from the first ground that covers them, because Detour's own
// heights are only a rough fit. A point over no ground comes back unchanged.
Vec3 NavigationWorld::MeshPoint(const Vec3& pos) const {
    for (const auto& g : grounds_)
        if (const Ground* ground = g.get(); ground && ground->Contains(pos.x, pos.z))
            return Vec3(pos.x, ground->HeightAt(pos.x, pos.z), pos.z);
    return pos;
}

// Searches a box with half-size reach around p. On failure ref is 0 and out keeps its old value.
bool NavigationWorld::Nearest(const Vec3& p, const Vec3& reach, dtPolyRef& ref, Vec3& out) const {
    ref = 0;
    if (!query_ || !Finite(p)) return false;
    float nearest[3];
    const float center[3] = {p.x, p.y, p.z}, extents[3] = {reach.x, reach.y, reach.z};
    // Detour reports success even when the box holds no polygon and then leaves ref at 0, so both
    // are tested.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter_, &ref, nearest)) || !ref) return false;
    out = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavigationWorld::Sample(const Vec3& point, float maxDistance, dtPolyRef& ref, Vec3& out) const {
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) return false;
    Vec3 p;
    if (!Nearest(point, Vec3(maxDistance), ref, p)) return false;
    const Vec3 onGround = MeshPoint(p);
    // Nearest searches a cube, whose corners lie farther off than maxDistance. With a limit of 1,
    // a hit at offset (0.9, 0, 0.9) is about 1.27 away and is refused here.
    if (Distance(onGround, point) > maxDistance) return false;
    out = onGround;
    return true;
}

// Returns true only for a complete path. A partial one also returns false but fills the corners
// and sets the status to Partial, so callers that accept it must read the status.
bool NavigationWorld::Path(const Vec3& from, const Vec3& to, float maxDistance, NavMeshPath& path) const {
    path.status = NavMeshPath::Status::Invalid;
    path.corners.clear();
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    if (!Sample(from, maxDistance, startRef, start) || !Sample(to, maxDistance, endRef, end)) return false;
    // Detour works on its own heights; the corners come back on the ground's.
    float a[3], b[3];
    if (dtStatusFailed(query_->closestPointOnPoly(startRef, &start.x, a, nullptr)) ||
        dtStatusFailed(query_->closestPointOnPoly(endRef, &end.x, b, nullptr)))
        return false;
    dtPolyRef polys[kMaxPath];
    int n = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, a, b, &filter_, polys, &n, kMaxPath)) || n == 0) return false;
    const bool complete = polys[n - 1] == endRef;
    // findPath stopped short of the goal, so the end point is moved onto the last polygon it did
    // reach; otherwise the corners would aim at a place outside the path.
    if (!complete && dtStatusFailed(query_->closestPointOnPoly(polys[n - 1], b, b, nullptr))) return false;
    float corners[kMaxPath * 3];
    int count = 0;
    if (dtStatusFailed(query_->findStraightPath(a, b, polys, n, corners, nullptr, nullptr, &count, kMaxPath)) ||
        count == 0)
        return false;
    for (int i = 0; i < count; ++i)
        path.corners.push_back(MeshPoint(Vec3(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2])));
    path.status = complete ? NavMeshPath::Status::Complete : NavMeshPath::Status::Partial;
    return complete;
}

Vec3 NavigationWorld::Feet(const AgentState& a) const {
    return a.owner.transform().position() - Vec3(0.0f, a.owner.baseOffset(), 0.0f);
}

// ---- Agents ----

void NavigationWorld::AgentOn(NavMeshAgent& agent) {
    AgentState& a = *agent.engineState();
    if (a.world) return;
    EnsureBuilt();
    a.world = this;
    a.seq = ++seq_;
    // Keeps agents_ sorted by the owner's order, with ties broken by seq. As seq only grows, a
    // newcomer goes behind those of equal order: with orders 1, 1, 2 present, a new 1 lands in
    // third place.
    auto at = std::lower_bound(agents_.begin(), agents_.end(), &a, [](const AgentState* x, const AgentState* y) {
        return x->owner.order() != y->owner.order() ? x->owner.order() < y->owner.order() : x->seq < y->seq;
    });
    agents_.insert(at, &a);
    if (!a.corridor) {
        a.corridor = std::make_unique<dtPathCorridor>();
        a.corridor->init(kMaxPath);
    }
    if (Rigidbody* rb = agent.GetComponent<Rigidbody>()) {
        // The body is held while the agent drives the object, and the reference is kept so that
        // AgentOff can release the same body.
        physics_detail::HoldForAgent(*rb, true);
        a.heldBody = rb;
    }
    a.wantPath = a.hasPath = a.arrived = false;
    a.warpPending = false;
    // A stopped agent still gets its place on the mesh, but its object is not moved there.
    if (Place(a, Feet(a)) && !agent.isStopped()) WriteObject(a, nullptr);
}

void NavigationWorld::AgentOff(AgentState& a, bool quiet) {
    // Does nothing for an agent that belongs to another world or to none, so repeated calls do no
    // harm. The corridor is kept for the next AgentOn.
    if (a.world != this) return;
    std::erase(agents_, &a);
    a.world = nullptr;
    a.onMesh = a.wantPath = a.hasPath = a.arrived = a.warpPending = false;
    if (Rigidbody* rb = a.heldBody.get(); rb && !quiet) physics_detail::HoldForAgent(*rb, false);
    a.heldBody.reset();
}

// Puts the agent's state on the mesh but does not write the object; AgentOn and Warp do that
// themselves, while after Resumed or ResolveWarp it is left to Step7. On failure pos and ref keep
// their old values, and onMesh tells whether they count.
bool NavigationWorld::Place(AgentState& a, const Vec3& feet) {
    dtPolyRef ref = 0;
    Vec3 p;
    if (Nearest(feet, Vec3(kPlaceReach), ref, p) && Distance(MeshPoint(p), feet) <= kPlaceReach) {
        a.onMesh = true;
        a.ref = ref;
        a.pos = p;
        a.warnedOffMesh = false;
        a.corridor->reset(ref, &p.x);
        a.hasPath = false;
        // The old path started elsewhere, but the destination is still wanted, so a new path is
        // planned from here.
        if (a.wantPath) Plan(a);
        return true;
    }
    a.onMesh = false;
    a.hasPath = false;
    // One warning covers a whole stretch off the mesh; finding the mesh again re-arms it.
    if (!a.warnedOffMesh) {
        scene_.game().log().Warning(Describe(a.owner) + " is not within " +
                                    std::to_string(static_cast<int>(kPlaceReach)) +
                                    " units of the navigation mesh at " + Where(feet) + "; it stands");
        a.warnedOffMesh = true;
    }
    return false;
}

// Expects target and targetRef to be set already. When it fails, wantPath stays set, so the next
// successful Place tries again.
void NavigationWorld::Plan(AgentState& a) {
    a.arrived = false;
    if (!a.onMesh || !query_) {
        a.hasPath = false;
        return;
    }
    // The same end polygon: slide the end of the path along the surface.
    if (a.hasPath && a.corridor->getLastPoly() == a.targetRef &&
        a.corridor->moveTargetPosition(&a.target.x, query_, &filter_)) {
        const float* t = a.corridor->getTarget();
        // The slide can be stopped by a mesh edge short of the target, so x and z are checked
        // before the old path is kept. Height is left out because the corridor has its own.
        if (std::fabs(t[0] - a.target.x) < 1e-4f && std::fabs(t[2] - a.target.z) < 1e-4f) return;
    }
    const dtPolyRef start = a.hasPath ? a.corridor->getFirstPoly() : a.ref;
    dtPolyRef path[kMaxPath];
    int n = 0;
    const dtStatus st = query_->findPath(start, a.targetRef, &a.pos.x, &a.target.x, &filter_, path, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) {
        a.hasPath = false;
        return;
    }
    if (path[n - 1] != a.targetRef) {
        // The destination cannot be reached: walk to the nearest point of the last polygon reached.
        float end[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(path[n - 1], &a.target.x, end, nullptr)))
            a.target = Vec3(end[0], end[1], end[2]);
        // targetRef must name the corridor's last polygon, or the shortcut above would compare
        // against one the path never reached.
        a.targetRef = path[n - 1];
    }
    // reset sets the corridor's position, which setCorridor does not do; setCorridor then supplies
    // the target and the polygons.
    a.corridor->reset(start, &a.pos.x);
    a.corridor->setCorridor(&a.target.x, path, n);
    a.hasPath = true;
}

// True means the destination was accepted, not that a path exists: an agent off the mesh keeps it
// and plans once Place succeeds. A point too far from the mesh clears the current path, while a
// point that is not finite leaves it alone.
bool NavigationWorld::SetDestination(AgentState& a, const Vec3& point) {
    frame_cost::Scope cost(frame_cost::kNavigation);
    Log& log = scene_.game().log();
    if (!Finite(point)) {
        log.Warning(Describe(a.owner) + ": the destination is not a finite point; ignored");
        return false;
    }
    // A pending move of the object must be settled first, or the path would start from the old
    // place.
    ResolveWarp(a);
    if (!query_) {
        if (!warnedNoMesh_) log.Warning("Navigation: the scene has no navigation mesh; agents stand where they are");
        warnedNoMesh_ = true;
        return false;
    }
    dtPolyRef ref = 0;
    Vec3 target;
    if (!Nearest(point, Vec3(kDestinationReach), ref, target)) {
        if (!a.warnedDestination)
            log.Warning(Describe(a.owner) + ": the destination " + Where(point) +
                        " is off the navigation mesh; it stands");
        a.warnedDestination = true;
        a.wantPath = a.hasPath = a.arrived = false;
        return false;
    }
    a.warnedDestination = false;
    // Setting an unchanged destination again, for example every frame, costs one lookup and no
    // planning, and an agent that has arrived stays arrived.
    const bool same = a.wantPath && a.hasPath && ref == a.targetRef && target == a.target;
    a.destination = point;
    a.wantPath = true;
    if (same) return true;
    a.target = target;
    a.targetRef = ref;
    Plan(a);
    return true;
}

bool NavigationWorld::Warp(AgentState& a, const Vec3& point) {
    frame_cost::Scope cost(frame_cost::kNavigation);
    if (!Finite(point)) {
        scene_.game().log().Warning(Describe(a.owner) + ": the warp point is not finite; ignored");
        return false;
    }
    // An earlier write to the transform would otherwise be settled later and override this warp.
    a.warpPending = false;
    if (!Place(a, point)) return false;
    WriteObject(a, nullptr);
    return true;
}

// Transform writes are not tracked while the agent is stopped, so its place is taken afresh from
// where the object stands now.
void NavigationWorld::Resumed(AgentState& a) {
    a.warpPending = false;
    Place(a, Feet(a));
}

void NavigationWorld::ResolveWarp(AgentState& a) {
    if (!a.warpPending) return;
    a.warpPending = false;
    Place(a, Feet(a));
}

// Spends budget, a distance, along the path and can pass several corners in one call. With 1.0 to
// spend and a corner 0.4 away, the remaining 0.6 goes into the next leg. Returns whether there was
// any movement; the guard caps the corners handled per call.
bool NavigationWorld::Advance(AgentState& a, float budget) {
    bool moved = false;
    for (int guard = 0; guard < 32 && budget > 0.0f; ++guard) {
        float corners[3 * 4];
        unsigned char flags[4];
        dtPolyRef refs[4];
        const int n = a.corridor->findCorners(corners, flags, refs, 4, query_, &filter_);
        const Vec3 here = MeshPoint(a.pos);
        if (n == 0) {
            // Within reach of the end: arrive exactly.
            moved = moved || a.pos != a.target;
            a.pos = a.target;
            a.arrived = true;
            break;
        }
        const bool last = flags[0] & DT_STRAIGHTPATH_END;
        const Vec3 corner = last ? a.target : Vec3(corners[0], corners[1], corners[2]);
        // Measured between ground heights, so the budget is spent on the real slope and not on
        // Detour's rough surface.
        const float d = Distance(here, MeshPoint(corner));
        if (d <= budget) {
            budget -= d;
            moved = true;
            if (last) {
                a.corridor->movePosition(&a.target.x, query_, &filter_);
                a.pos = a.target;
                a.arrived = true;
                break;
            }
            a.corridor->movePosition(&corner.x, query_, &filter_);
        } else {
            // Goes the part of the way that the budget covers: 0.07 left with the corner 0.7 away
            // moves a tenth of the leg.
            const Vec3 step = a.pos + (corner - a.pos) * (budget / d);
            a.corridor->movePosition(&step.x, query_, &filter_);
            budget = 0.0f;
            moved = true;
        }
        const float* p = a.corridor->getPos();
        const Vec3 now(p[0], p[1], p[2]);
        if (now == a.pos) break;  // blocked
        a.pos = now;
    }
    // An empty corridor reports polygon 0, in which case the last known one is kept.
    a.ref = a.corridor->getFirstPoly() ? a.corridor->getFirstPoly() : a.ref;
    return moved;
}

void NavigationWorld::WriteObject(AgentState& a, const Vec3* motion) {
    Transform& t = a.owner.transform();
    const Vec3 p = MeshPoint(a.pos) + Vec3(0.0f, a.owner.baseOffset(), 0.0f);
    // Marks the write as the agent's own, so EngineTransformWritten does not take it for a move by
    // other code and ask for a new placement.
    a.writing = true;
    if (motion && (motion->x != 0.0f || motion->z != 0.0f)) {
        const Quat q = t.rotation();
        const Vec3 f = Forward(q);
        // A forward axis pointing straight up or down has no heading, so yaw counts as 0 there.
        const float yaw = (f.x != 0.0f || f.z != 0.0f) ? std::atan2(f.x, f.z) * kRadToDeg : 0.0f;
        const float goal = std::atan2(motion->x, motion->z) * kRadToDeg;
        // The most it may turn in this step: 120 degrees per second over 0.02 seconds allows 2.4
        // degrees. Multiplying the turn in from the left turns about world up and keeps the
        // object's tilt.
        const float most = a.owner.angularSpeed() * static_cast<float>(scene_.game().time().deltaTime);
        const float turn = Clamp(DeltaAngle(yaw, goal), -most, most);
        t.SetPositionAndRotation(p, AngleAxis(turn, WorldUp()) * q);
    } else if (p != t.position()) {
        t.SetPosition(p);
    }
    a.writing = false;
}

void NavigationWorld::Step7() {
    frame_cost::Scope cost(frame_cost::kNavigation);
    const float dt = static_cast<float>(scene_.game().time().deltaTime);
    std::vector<AgentState*>& order = stepOrder_;
    // Walks a copy, so changes to agents_ during the step do not disturb the loop; the world test
    // skips an agent switched off since the copy was taken.
    order.assign(agents_.begin(), agents_.end());
    for (AgentState* a : order) {
        if (a->world != this || a->owner.isStopped()) continue;
        ResolveWarp(*a);
        if (!a->onMesh) continue;
        const Vec3 before = a->pos;
        const float speed = a->owner.speed();
        bool moved = false;
        if (a->hasPath && !a->arrived && speed > 0.0f && dt > 0.0f) moved = Advance(*a, speed * dt);
        const Vec3 motion = MeshPoint(a->pos) - MeshPoint(before);
        // Called even without movement, so a changed base offset or ground height still reaches
        // the object. Null motion means that the facing is left alone.
        WriteObject(*a, moved ? &motion : nullptr);
    }
}

// Adds up the legs from the agent to the end over ground heights. Zero can mean arrived, off the
// mesh or without a path, so callers that care must ask hasArrived as well.
float NavigationWorld::RemainingDistance(AgentState& a) {
    frame_cost::Scope cost(frame_cost::kNavigation);
    ResolveWarp(a);
    if (!a.onMesh || !a.hasPath || a.arrived || !query_) return 0.0f;
    constexpr int kCorners = 32;
    float corners[3 * kCorners];
    unsigned char flags[kCorners];
    dtPolyRef refs[kCorners];
    const int n = a.corridor->findCorners(corners, flags, refs, kCorners, query_, &filter_);
    float total = 0.0f;
    Vec3 from = MeshPoint(a.pos);
    for (int i = 0; i < n; ++i) {
        const bool last = flags[i] & DT_STRAIGHTPATH_END;
        const Vec3 c = MeshPoint(last ? a.target : Vec3(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]));
        total += Distance(from, c);
        from = c;
        if (last) return total;
    }
    // The end was not among the first 32 corners, so the rest is counted as one straight line,
    // which makes the result a lower estimate.
    return total + Distance(from, MeshPoint(a.target));
}

// ---- The component ----

namespace nav_detail {
// Compares whether the agent should be on with whether it is, and acts only on a difference. The
// hooks below can therefore call it in any order and more than once.
static void Sync(NavMeshAgent& agent) {
    AgentState& a = *agent.engineState();
    const bool want = physics_detail::ShouldBeOn(agent, true);
    if (want && !a.world)
        agent.scene().System<NavigationWorld>().AgentOn(agent);
    else if (!want && a.world)
        a.world->AgentOff(a);
}
}  // namespace nav_detail

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<AgentState>(*this)) {}
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::EngineLive() { nav_detail::Sync(*this); }
void NavMeshAgent::EngineActiveChanged(bool) { nav_detail::Sync(*this); }
void NavMeshAgent::EngineDestroyed() { nav_detail::Sync(*this); }
void NavMeshAgent::EngineRevived() { nav_detail::Sync(*this); }
void NavMeshAgent::OnEnable() { nav_detail::Sync(*this); }
void NavMeshAgent::OnDisable() { nav_detail::Sync(*this); }
void NavMeshAgent::EngineSceneLeft() {
    // Leaves without asking ShouldBeOn, since the agent may still be active when it is carried
    // over; the next scene's EnsureBuilt takes it in.
    if (state_->world) state_->world->AgentOff(*state_);
}

void NavMeshAgent::EngineTransformWritten() {
    // A pose written by code while the agent walks puts it on the mesh point nearest the new place.
    if (state_->world && !state_->writing && !stopped_) state_->warpPending = true;
}

void NavMeshAgent::SetSpeed(float s) {
    // NaN has to be caught before std::max, which does not filter it reliably. Negative speeds
    // become 0, and Step7 then does not advance the agent.
    if (std::isnan(s)) {
        log().Warning(Describe(*this) + ": speed is not a number; keeping " + std::to_string(speed_));
        return;
    }
    speed_ = std::max(0.0f, s);
}

void NavMeshAgent::SetAngularSpeed(float d) {
    if (std::isfinite(d)) angularSpeed_ = std::max(0.0f, d);
}

void NavMeshAgent::SetBaseOffset(float offset) {
    if (std::isfinite(offset)) baseOffset_ = offset;
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    // stopped_ is already updated here, so transform writes that follow are tracked again.
    if (!stopped && state_->world) state_->world->Resumed(*state_);
}

bool NavMeshAgent::SetDestination(const Vec3& point) {
    return state_->world ? state_->world->SetDestination(*state_, point) : false;
}

// Gives the point as the caller passed it, not the mesh point chosen for it; without a wanted
// destination it is the agent's own position.
Vec3 NavMeshAgent::destination() const { return state_->wantPath ? state_->destination : transform().position(); }
bool NavMeshAgent::hasPath() const { return state_->world && state_->hasPath; }
bool NavMeshAgent::hasArrived() const { return state_->world && state_->hasPath && state_->arrived; }
bool NavMeshAgent::isOnNavMesh() const { return state_->world && state_->onMesh; }

float NavMeshAgent::remainingDistance() const {
    return state_->world ? state_->world->RemainingDistance(*state_) : 0.0f;
}

bool NavMeshAgent::Warp(const Vec3& point) { return state_->world ? state_->world->Warp(*state_, point) : false; }

// ---- Queries ----

namespace NavMesh {

bool SamplePosition(Scene& scene, const Vec3& point, float maxDistance, Vec3& result) {
    frame_cost::Scope cost(frame_cost::kNavigation);
    NavigationWorld& w = scene.System<NavigationWorld>();
    // A query may come before any agent or the scene hook has asked for the mesh, so it is built
    // on first use.
    w.EnsureBuilt();
    dtPolyRef ref = 0;
    return w.Sample(point, maxDistance, ref, result);
}

bool CalculatePath(Scene& scene, const Vec3& from, const Vec3& to, NavMeshPath& path, float maxDistance) {
    NavigationWorld& w = scene.System<NavigationWorld>();
    w.EnsureBuilt();
    return w.Path(from, to, maxDistance, path);
}

bool Built(Scene& scene) {
    NavigationWorld& w = scene.System<NavigationWorld>();
    w.EnsureBuilt();
    return w.built();
}

}  // namespace NavMesh

}  // namespace plat
