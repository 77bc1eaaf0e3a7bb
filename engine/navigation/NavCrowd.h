#pragma once

#include <memory>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/math/MathTypes.h"
#include "engine/navigation/NavMesh.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

// How hard an agent works at steering around the agents near it (DetourCrowd's velocity sampling).
enum class NavAvoidanceQuality { None, Low, Medium, Good, High };

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;          // metres per second
    float acceleration = 8.0f;   // metres per second squared, for speeding up and braking alike
    float stoppingDistance = 0.0f; // the agent stops once its path to the destination is this short
    bool autoBraking = true;     // slow down over the last metre or so instead of arriving at full speed
    NavAvoidanceQuality avoidance = NavAvoidanceQuality::Good;
    float separationWeight = 2.0f; // how strongly agents keep apart from their neighbours
};

// Agents walking a navigation mesh together through DetourCrowd: paths, steering, avoidance and
// separation come from Detour; stopping distance and braking are added here. Paths are planned at
// once when a destination is set, so path status and remaining distance are known right away.
// The mesh must outlive the crowd. Ids are small integers, reused after an agent is removed.
// A full crowd doubles its capacity, carrying every agent's position, motion and path over; past
// the warning size it says so once each time it grows, but it never turns an agent away.
class NavCrowd {
public:
    static constexpr int kDefaultCapacity = 256;
    static constexpr int kDefaultWarningSize = 1024;

    explicit NavCrowd(const NavMesh& mesh, int capacity = kDefaultCapacity, float maxAgentRadius = 2.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    int Capacity() const { return static_cast<int>(agents_.size()); }
    int Count() const;
    // Growing past this many agents logs a warning (the crowd still grows).
    void SetWarningSize(int agents) { warningSize_ = agents; }
    int WarningSize() const { return warningSize_; }

    // Puts the agent at the nearest mesh point (tall vertical search). -1 when nothing is near enough
    // or the crowd is full.
    int AddAgent(const Vector3& position, const NavAgentParams& params);
    void RemoveAgent(int id);

    // Plans a path to the mesh point nearest to `point`. An unreachable point gives a partial path to
    // the nearest reachable point, where the agent stops. False (and the old destination kept) when the
    // agent is not on the mesh or the mesh is empty.
    bool SetDestination(int id, const Vector3& point);
    // Forgets the destination; the agent brakes to a stop.
    void ResetDestination(int id);
    // Moves the agent at once to the mesh point nearest to `point` and forgets its destination. False,
    // with the agent left where it was, when no mesh is near the point.
    bool Warp(int id, const Vector3& point);

    void SetParams(int id, const NavAgentParams& params);
    NavAgentParams Params(int id) const;
    void SetSpeed(int id, float speed);
    void SetAcceleration(int id, float acceleration);
    void SetStoppingDistance(int id, float distance);
    void SetAutoBraking(int id, bool autoBraking);
    // A stopped agent brakes and stays, keeping its path; it walks on when released.
    void SetStopped(int id, bool stopped);
    bool IsStopped(int id) const;

    // Steps every agent by `dt` seconds; nothing moves for dt <= 0.
    void Update(float dt);

    Vector3 Position(int id) const;
    Vector3 Velocity(int id) const;
    // Replaces the agent's current velocity; steering carries on from it (zero stops the agent at
    // once, and it walks on only if it still has somewhere to go).
    void SetVelocity(int id, const Vector3& velocity);

    // Path distance still to walk: along the path corridor, then straight to the destination. Zero
    // without a destination.
    float RemainingDistance(int id) const;
    bool IsPartialPath(int id) const;
    bool HasDestination(int id) const;
    // Stopped within the stopping distance of the destination.
    bool HasArrived(int id) const;
    // The point the agent is heading to (the nearest reachable point for a partial path); its own
    // position when it has no destination.
    Vector3 Destination(int id) const;
    // The id names an agent that stands on the mesh.
    bool IsActive(int id) const;

private:
    enum class Motion { Idle, Moving, Approach, Arrived };
    struct Agent {
        bool used = false;
        int crowdIndex = -1;
        NavAgentParams params;
        Motion motion = Motion::Idle;
        bool stopped = false;
        bool partial = false;
        dtPolyRef targetRef = 0;
        Vector3 target{0};
        Vector3 lastPosition{0};
        float remaining = 0.0f;  // path length left: exact, or (far from the end) a lower bound
        bool exact = false;      // `remaining` runs all the way to the destination
        bool direct = false;     // the destination is the next corner
    };

    Agent* Find(int id);
    const Agent* Find(int id) const;
    Agent* FindOrWarn(int id, const char* what);
    dtCrowdAgent* CrowdAgent(const Agent& agent) const;
    void ApplyParams(Agent& agent);
    bool PlanTo(Agent& agent, dtPolyRef endRef, Vector3 end);
    void Arrive(Agent& agent);
    float DesiredSpeed(const Agent& agent, float distanceLeft) const;
    float ApproachRange(const Agent& agent) const;
    bool Grow();

    const NavMesh& mesh_;
    float maxAgentRadius_ = 2.0f;
    int warningSize_ = kDefaultWarningSize;
    dtCrowd* crowd_ = nullptr;
    std::vector<Agent> agents_;
    std::vector<dtPolyRef> path_;  // scratch for planning
};

}  // namespace engine
