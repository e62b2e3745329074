#pragma once
// The navigation world of one scene, on Recast (the mesh) and Detour (paths). Engine-private.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ground.h"
#include "platform/handle.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace plat {

class NavigationWorld;

namespace nav_detail {

// An agent's part in the world; it lives as long as its component.
struct AgentState {
    explicit AgentState(NavMeshAgent& a) : owner(a) {}
    ~AgentState();
    AgentState(const AgentState&) = delete;
    AgentState& operator=(const AgentState&) = delete;

    NavMeshAgent& owner;
    NavigationWorld* world = nullptr;  // set while the agent is on
    uint64_t seq = 0;
    bool onMesh = false;
    dtPolyRef ref = 0;
    Vec3 pos{0.0f};  // on the mesh, in Detour's heights
    std::unique_ptr<dtPathCorridor> corridor;
    bool wantPath = false;  // a destination is set
    bool hasPath = false;   // and a path to it is known
    bool arrived = false;
    Vec3 destination{0.0f};
    Vec3 target{0.0f};  // the mesh point walked to
    dtPolyRef targetRef = 0;
    bool warpPending = false;  // code moved the object
    bool writing = false;      // the agent is writing its object's pose
    bool warnedOffMesh = false;
    bool warnedDestination = false;
    Handle<Rigidbody> heldBody;
};

}  // namespace nav_detail

class NavigationWorld : public SceneSystem {
public:
    explicit NavigationWorld(Scene& scene);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    void OnSceneBuilt() override;
    void Step7() override;
    int Step7Order() const override { return 10; }

    // Builds the mesh once, from the scene's grounds and marked obstacles.
    void EnsureBuilt();
    bool built() const { return mesh_ != nullptr; }
    // The mesh point nearest p within the box of half size reach; its height is the ground's.
    bool Nearest(const Vec3& p, const Vec3& reach, dtPolyRef& ref, Vec3& out) const;
    // A Detour position with the ground's height where there is ground.
    Vec3 MeshPoint(const Vec3& pos) const;
    // The mesh point nearest p within maxDistance (on the ground's height), as SamplePosition gives it.
    bool Sample(const Vec3& p, float maxDistance, dtPolyRef& ref, Vec3& out) const;
    // The way between two points, as NavMesh::CalculatePath gives it.
    bool Path(const Vec3& from, const Vec3& to, float maxDistance, NavMeshPath& path) const;

    void AgentOn(NavMeshAgent& agent);
    void AgentOff(nav_detail::AgentState& a, bool quiet = false);
    bool SetDestination(nav_detail::AgentState& a, const Vec3& point);
    bool Warp(nav_detail::AgentState& a, const Vec3& point);
    void Resumed(nav_detail::AgentState& a);
    void ResolveWarp(nav_detail::AgentState& a);
    float RemainingDistance(nav_detail::AgentState& a);

    size_t agentCount() const { return agents_.size(); }

private:
    bool Place(nav_detail::AgentState& a, const Vec3& feet);
    void Plan(nav_detail::AgentState& a);
    bool Advance(nav_detail::AgentState& a, float budget);
    void WriteObject(nav_detail::AgentState& a, const Vec3* motion);
    Vec3 Feet(const nav_detail::AgentState& a) const;
    void Build();

    Scene& scene_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::vector<Handle<Ground>> grounds_;
    std::vector<nav_detail::AgentState*> agents_;
    std::vector<nav_detail::AgentState*> stepOrder_;  // the agents of the step under way
    uint64_t seq_ = 0;
    bool buildTried_ = false;
    bool warnedNoMesh_ = false;
};

}  // namespace plat
