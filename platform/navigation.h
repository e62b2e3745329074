#pragma once
// Navigation: the mesh built when a scene loads (from its ground and the obstacles it marks) and the
// agents that walk on it. The rules are those of docs/engine.md "Agents": agents move in step 7 with
// no acceleration, turn toward their motion, and arrive exactly at the mesh point nearest their
// destination; a stopped agent writes nothing, so code may move its object freely.
#include <memory>
#include <vector>

#include "platform/object.h"

namespace plat {

class Scene;

namespace nav_detail {
struct AgentState;
}  // namespace nav_detail

// Marks its object's colliders (its own and those below it) as obstacles cut out of the navigation
// mesh when the scene loads.
class NavMeshObstacle : public Component {};

// An agent moving its object over the navigation mesh. It is on while it is enabled and its object is
// active in the scene.
class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Units per second; 0 stands at once. A negative speed counts as 0.
    float speed() const { return speed_; }
    void SetSpeed(float s);
    // Degrees per second of turning toward the motion.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    // The object stands this far above the mesh point.
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float offset);

    bool isStopped() const { return stopped_; }
    // Stopping writes nothing more; resuming warps the agent to the mesh point nearest its object.
    void SetStopped(bool stopped);

    // Walks to the mesh point nearest the point. Ignored (false) while the agent is off; a point off
    // the mesh logs a line and the agent stands.
    bool SetDestination(const Vec3& point);
    // The point last asked for (valid while hasPath).
    Vec3 destination() const;
    bool hasPath() const;
    // Along the path to the destination's mesh point; 0 without a path or on arrival.
    float remainingDistance() const;
    bool hasArrived() const;
    // Placed on the mesh (on, and within reach of it).
    bool isOnNavMesh() const;
    // Puts the agent and its object at the mesh point nearest a point, keeping the destination.
    bool Warp(const Vec3& point);

    void EngineLive() override;
    void EngineActiveChanged(bool active) override;
    void EngineTransformWritten() override;
    void EngineDestroyed() override;
    void EngineRevived() override;
    void EngineSceneLeft() override;
    void OnEnable() override;
    void OnDisable() override;

    nav_detail::AgentState* engineState() const { return state_.get(); }

private:
    float speed_ = 3.5f;
    float angularSpeed_ = 360.0f;
    float baseOffset_ = 0.0f;
    bool stopped_ = false;
    std::unique_ptr<nav_detail::AgentState> state_;
};

// A way over the navigation mesh between two points, as an agent would walk it.
struct NavMeshPath {
    enum class Status { Complete, Partial, Invalid };
    Status status = Status::Invalid;
    std::vector<Vec3> corners;  // from the start's mesh point to the end of the way, on the ground
};

namespace NavMesh {

// The mesh point nearest a point within maxDistance; false when there is none.
bool SamplePosition(Scene& scene, const Vec3& point, float maxDistance, Vec3& result);
// The way from the mesh point nearest `from` to the mesh point nearest `to` (each within
// maxDistance). Partial when the mesh does not join them: the corners then end at the point of the
// start's part of the mesh nearest the goal. Invalid, without corners, when either point has no mesh
// point that near or the scene has no mesh. True for a complete way.
bool CalculatePath(Scene& scene, const Vec3& from, const Vec3& to, NavMeshPath& path, float maxDistance = 2.0f);
// Whether the scene has a navigation mesh.
bool Built(Scene& scene);

}  // namespace NavMesh

}  // namespace plat
