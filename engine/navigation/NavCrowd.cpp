/*
 * Moves agents over a navigation mesh with DetourCrowd, while path planning, braking and arrival
 * are decided here. A destination is planned at once and written into the crowd agent's corridor;
 * each Update then sets speeds, steps the crowd and measures what is left. An agent goes from
 * Moving, where it follows corridor corners, to Approach, where it is steered straight at the
 * target, and on to Arrived, from which a hard push sends it back to Moving. Ids are indices into
 * agents_, and each used slot holds the index of its crowd agent, so the two must change together.
 */
#include "engine/navigation/NavCrowd.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// DetourCrowd keeps at most 256 polygons in an agent's corridor; a longer path is handed over in
// part and the crowd plans the rest when the agent gets near its end.
constexpr int kCorridorPolys = 250;
// Below this the agent counts as standing on its destination.
constexpr float kArriveEpsilon = 0.01f;
// DetourCrowd treats a zero top speed as a division by zero in its velocity sampling.
constexpr float kMinSpeed = 1e-4f;
// An agent that arrived and was pushed this much beyond its stopping distance walks back.
constexpr float kReengageDistance = 0.5f;

Vector3 ToVec(const float* p) { return Vector3(p[0], p[1], p[2]); }

void SetVec(float* out, const Vector3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Negative values become 0, while NaN and infinity become the fallback, so -3 gives 0 but NaN
// gives the default.
float Sanitize(float value, float fallback) { return std::isfinite(value) ? std::max(value, 0.0f) : fallback; }

// Brings caller values into a range the crowd can work with. Height gets a floor of 0.01 as well,
// since zero is let through by Sanitize.
NavAgentParams Sanitized(NavAgentParams p) {
    const NavAgentParams defaults;
    p.radius = Sanitize(p.radius, defaults.radius);
    p.height = std::max(Sanitize(p.height, defaults.height), 0.01f);
    p.speed = Sanitize(p.speed, defaults.speed);
    p.acceleration = Sanitize(p.acceleration, defaults.acceleration);
    p.stoppingDistance = Sanitize(p.stoppingDistance, defaults.stoppingDistance);
    p.separationWeight = Sanitize(p.separationWeight, defaults.separationWeight);
    return p;
}

// Translates the engine's settings to Detour's. Stopping distance and auto braking are not passed
// on, because only this class acts on them.
dtCrowdAgentParams ToDetour(const NavAgentParams& p) {
    dtCrowdAgentParams d;
    std::memset(&d, 0, sizeof(d));
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = std::max(p.speed, kMinSpeed);
    // Both ranges grow with the agent but have a floor for small ones: radius 0.5 gives 6 and 15,
    // radius 0.05 gives 1 and 5.
    d.collisionQueryRange = std::max(p.radius * 12.0f, 1.0f);
    d.pathOptimizationRange = std::max(p.radius * 30.0f, 5.0f);
    d.separationWeight = p.separationWeight;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.separationWeight > 0.0f) d.updateFlags |= DT_CROWD_SEPARATION;
    if (p.avoidance != NavAvoidanceQuality::None) {
        d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // None never gets here, so the subtraction makes enum value 1 select preset 0 of those the
        // constructor fills in.
        d.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(p.avoidance) - 1);
    }
    d.queryFilterType = 0;
    d.userData = nullptr;
    return d;
}

// Path length from `from` through the crowd's corners; exact when the last corner is the end.
float CornerDistance(const dtCrowdAgent& ag, const Vector3& from, bool* reachesEnd) {
    *reachesEnd = false;
    // Without corners there is no last flag to read, so this must return before the index ncorners
    // - 1 is used.
    if (ag.ncorners == 0) return 0.0f;
    float d = glm::length(ToVec(&ag.cornerVerts[0]) - from);
    for (int i = 1; i < ag.ncorners; ++i)
        d += glm::length(ToVec(&ag.cornerVerts[i * 3]) - ToVec(&ag.cornerVerts[(i - 1) * 3]));
    *reachesEnd = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return d;
}

// Clears the wanted, the avoidance-adjusted and the actual velocity together; one left over would
// let the agent drift on after it has been stopped.
void ZeroMotion(dtCrowdAgent& ag) {
    std::memset(ag.dvel, 0, sizeof(ag.dvel));
    std::memset(ag.nvel, 0, sizeof(ag.nvel));
    std::memset(ag.vel, 0, sizeof(ag.vel));
}

}  // namespace

// Sets up the crowd and one slot per agent. If the crowd cannot be created, crowd_ is null and
// agents_ stays empty, so no id is ever found and the methods that take an id never reach the null
// pointer.
NavCrowd::NavCrowd(const NavMesh& mesh, int capacity, float maxAgentRadius) : mesh_(mesh) {
    if (capacity < 1) {
        Log::Warning("NavCrowd: capacity " + std::to_string(capacity) + " is not positive; using 1");
        capacity = 1;
    }
    if (!std::isfinite(maxAgentRadius) || maxAgentRadius <= 0.0f) maxAgentRadius = 2.0f;
    maxAgentRadius_ = maxAgentRadius;
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(capacity, maxAgentRadius, mesh.DetourMesh())) {
        Log::Error("NavCrowd: DetourCrowd could not be set up for " + std::to_string(capacity) + " agents");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    agents_.resize(static_cast<size_t>(capacity));

    // Low, medium, good and high quality velocity sampling, as DetourCrowd's own presets go.
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    // Starting from preset 0 keeps the parameters not set here the same in all four; ToDetour
    // picks one by its index.
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = presets[i][0];
        params.adaptiveRings = presets[i][1];
        params.adaptiveDepth = presets[i][2];
        crowd_->setObstacleAvoidanceParams(i, &params);
    }
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

int NavCrowd::Count() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](const Agent& a) { return a.used; }));
}

// Returns null for an id that is negative, too large or not in use. The pointer refers into
// agents_ and is invalid after Grow resizes it.
NavCrowd::Agent* NavCrowd::Find(int id) {
    if (id < 0 || id >= static_cast<int>(agents_.size()) || !agents_[static_cast<size_t>(id)].used) return nullptr;
    return &agents_[static_cast<size_t>(id)];
}

const NavCrowd::Agent* NavCrowd::Find(int id) const { return const_cast<NavCrowd*>(this)->Find(id); }

// For calls that change an agent, where a wrong id is worth a log line; the read-only queries use
// Find and quietly return a default.
NavCrowd::Agent* NavCrowd::FindOrWarn(int id, const char* what) {
    Agent* agent = Find(id);
    if (!agent) Log::Warning(std::string("NavCrowd::") + what + ": no agent with id " + std::to_string(id));
    return agent;
}

// Needs a used slot, as only those hold a valid crowdIndex. The result points into the crowd's own
// storage, so it must not be kept across a Grow, which frees that crowd.
dtCrowdAgent* NavCrowd::CrowdAgent(const Agent& agent) const { return crowd_->getEditableAgent(agent.crowdIndex); }

// Places an agent on the mesh near the position and returns its id, or -1 when there is no crowd,
// no mesh nearby or no room. The first free slot is taken, so the id of a removed agent can be
// handed out again.
int NavCrowd::AddAgent(const Vector3& position, const NavAgentParams& params) {
    if (!crowd_) return -1;
    Vector3 onMesh;
    if (!mesh_.FindNearestPoly(position, NavMesh::kDefaultExtents, &onMesh)) return -1;
    auto slot = std::find_if(agents_.begin(), agents_.end(), [](const Agent& a) { return !a.used; });
    if (slot == agents_.end()) {
        const size_t full = agents_.size();
        if (!Grow()) {
            Log::Error("NavCrowd::AddAgent: the crowd is full (" + std::to_string(full) +
                       " agents) and could not grow");
            return -1;
        }
        // Growing resizes agents_ and invalidates the old iterator. All earlier slots were in use,
        // so the old size is the index of the first new one.
        slot = agents_.begin() + static_cast<std::ptrdiff_t>(full);
    }
    const NavAgentParams clean = Sanitized(params);
    const dtCrowdAgentParams detour = ToDetour(clean);
    const int index = crowd_->addAgent(&onMesh.x, &detour);
    if (index < 0) return -1;
    *slot = Agent{};
    slot->used = true;
    slot->crowdIndex = index;
    slot->params = clean;
    // Read back from the crowd instead of copying onMesh, because the crowd does its own placement
    // on the mesh.
    slot->lastPosition = ToVec(CrowdAgent(*slot)->npos);
    return static_cast<int>(slot - agents_.begin());
}

// A crowd has a fixed capacity, so a second one of twice the size is filled and swapped in. Agents
// keep their ids, as their slots do not move; only crowdIndex changes.
bool NavCrowd::Grow() {
    const int capacity = static_cast<int>(agents_.size()) * 2;
    dtCrowd* bigger = dtAllocCrowd();
    if (!bigger || !bigger->init(capacity, maxAgentRadius_, mesh_.DetourMesh())) {
        dtFreeCrowd(bigger);
        return false;
    }
    for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
        bigger->setObstacleAvoidanceParams(i, crowd_->getObstacleAvoidanceParams(i));
    // Each agent moves over as it stands: position, velocities, corridor, corners and target.
    for (Agent& agent : agents_) {
        if (!agent.used) continue;
        const dtCrowdAgent* from = crowd_->getAgent(agent.crowdIndex);
        const int index = bigger->addAgent(from->npos, &from->params);
        if (index < 0) {
            dtFreeCrowd(bigger);
            return false;
        }
        dtCrowdAgent* to = bigger->getEditableAgent(index);
        // addAgent starts the agent afresh, so its state has to be copied after that call and not
        // before.
        to->state = from->state;
        to->partial = from->partial;
        // The corridor owns its path buffer, so it is rebuilt through its own methods; copying its
        // bytes would make both crowds share one buffer.
        to->corridor.reset(from->corridor.getFirstPoly(), from->corridor.getPos());
        to->corridor.setCorridor(from->corridor.getTarget(), from->corridor.getPath(), from->corridor.getPathCount());
        to->topologyOptTime = from->topologyOptTime;
        to->desiredSpeed = from->desiredSpeed;
        std::memcpy(to->npos, from->npos, sizeof(to->npos));
        std::memcpy(to->disp, from->disp, sizeof(to->disp));
        std::memcpy(to->dvel, from->dvel, sizeof(to->dvel));
        std::memcpy(to->nvel, from->nvel, sizeof(to->nvel));
        std::memcpy(to->vel, from->vel, sizeof(to->vel));
        std::memcpy(to->cornerVerts, from->cornerVerts, sizeof(to->cornerVerts));
        std::memcpy(to->cornerFlags, from->cornerFlags, sizeof(to->cornerFlags));
        std::memcpy(to->cornerPolys, from->cornerPolys, sizeof(to->cornerPolys));
        to->ncorners = from->ncorners;
        // A path the old crowd was still planning is asked for again.
        to->targetState = from->targetState;
        if (from->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) to->targetState = DT_CROWDAGENT_TARGET_REQUESTING;
        to->targetRef = from->targetRef;
        std::memcpy(to->targetPos, from->targetPos, sizeof(to->targetPos));
        to->targetPathqRef = DT_PATHQ_INVALID;  // a path request of the old crowd does not carry over
        to->targetReplan = from->targetReplan;
        to->targetReplanTime = from->targetReplanTime;
        agent.crowdIndex = index;
    }
    // The copies above read from the old crowd, so it can be freed only after the last agent has
    // moved.
    dtFreeCrowd(crowd_);
    crowd_ = bigger;
    agents_.resize(static_cast<size_t>(capacity));
    if (capacity > warningSize_)
        Log::Warning("NavCrowd: grew to " + std::to_string(capacity) + " agents, past the warning size of " +
                     std::to_string(warningSize_));
    return true;
}

// Frees both the crowd agent and the slot. The id may later belong to another agent, so callers
// should drop it.
void NavCrowd::RemoveAgent(int id) {
    Agent* agent = FindOrWarn(id, "RemoveAgent");
    if (!agent) return;
    crowd_->removeAgent(agent->crowdIndex);
    *agent = Agent{};
}

// Also resets the crowd's top speed to the full value; the next Update lowers it again where an
// agent is braking or stopped.
void NavCrowd::ApplyParams(Agent& agent) {
    const dtCrowdAgentParams detour = ToDetour(agent.params);
    crowd_->updateAgentParameters(agent.crowdIndex, &detour);
}

// Plans from the agent's present position and starts it moving. A failed search returns before the
// agent is touched, so an earlier destination stays in force.
bool NavCrowd::PlanTo(Agent& agent, dtPolyRef endRef, Vector3 end) {
    dtCrowdAgent* ag = CrowdAgent(agent);
    const Vector3 start = ToVec(ag->npos);
    bool partial = false;
    if (!mesh_.FindPolyPath(ag->corridor.getFirstPoly(), start, endRef, &end, &path_, &partial)) return false;
    std::vector<Vector3> corners;
    const float length = mesh_.StraightPath(start, end, path_.data(), static_cast<int>(path_.size()), &corners);

    agent.partial = partial;
    agent.target = end;
    // A partial path ends short of endRef, so its last polygon becomes the target; later replans
    // and RemainingDistance then aim at a place that can be reached.
    agent.targetRef = partial ? path_.back() : endRef;
    agent.remaining = length;
    agent.exact = true;
    // Two corners or fewer are just the ends of one straight line, which is what lets Update
    // switch to Approach.
    agent.direct = corners.size() <= 2;
    // Already close enough: the agent counts as arrived without taking a step.
    if (length <= agent.params.stoppingDistance) {
        Arrive(agent);
        return true;
    }

    // The path is handed to the crowd as its corridor, instead of letting the crowd plan it again
    // over several frames.
    const int count = std::min(static_cast<int>(path_.size()), kCorridorPolys);
    // A path of 400 polygons is handed over as its first 250. targetRef still names the real end,
    // so the crowd can tell that the corridor stops short.
    ag->corridor.setCorridor(&end.x, path_.data(), count);
    ag->boundary.reset();
    ag->targetRef = agent.targetRef;
    SetVec(ag->targetPos, end);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    // The stored corners belong to the previous path and would give wrong distances until the next
    // step.
    ag->ncorners = 0;
    agent.motion = Motion::Moving;
    return true;
}

// Halts the agent at once and clears the crowd's target. agent.target and targetRef are kept,
// because Update needs them to send a displaced agent back.
void NavCrowd::Arrive(Agent& agent) {
    dtCrowdAgent* ag = CrowdAgent(agent);
    crowd_->resetMoveTarget(agent.crowdIndex);
    ZeroMotion(*ag);
    ag->ncorners = 0;
    agent.motion = Motion::Arrived;
}

// Returns true once a path is found, even a partial one, and also when the agent is already within
// its stopping distance. On false an earlier destination is unchanged.
bool NavCrowd::SetDestination(int id, const Vector3& point) {
    Agent* agent = FindOrWarn(id, "SetDestination");
    if (!agent) return false;
    const dtCrowdAgent* ag = CrowdAgent(*agent);
    // Planning starts from the first corridor polygon, so an agent that is off the mesh or not
    // walking has nowhere to start from.
    if (ag->state != DT_CROWDAGENT_STATE_WALKING || !ag->corridor.getFirstPoly()) return false;
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        Log::Warning("NavCrowd::SetDestination: agent " + std::to_string(id) + " was given a non-finite point");
        return false;
    }
    Vector3 end;
    const dtPolyRef endRef = mesh_.FindNearestPolyAnywhere(point, &end);
    if (!endRef) return false;
    return PlanTo(*agent, endRef, end);
}

void NavCrowd::ResetDestination(int id) {
    Agent* agent = FindOrWarn(id, "ResetDestination");
    if (!agent) return;
    dtCrowdAgent* ag = CrowdAgent(*agent);
    crowd_->resetMoveTarget(agent->crowdIndex);
    // Unlike Arrive, this leaves the actual velocity alone, so the agent slows within its
    // acceleration limit instead of halting dead.
    std::memset(ag->dvel, 0, sizeof(ag->dvel));
    ag->ncorners = 0;
    agent->motion = Motion::Idle;
    agent->partial = false;
    agent->targetRef = 0;
    agent->remaining = 0.0f;
}

bool NavCrowd::Warp(int id, const Vector3& point) {
    Agent* agent = FindOrWarn(id, "Warp");
    if (!agent) return false;
    Vector3 onMesh;
    // Checked before the agent is removed, so a point with no mesh nearby leaves it where it was
    // with its destination intact.
    if (!mesh_.FindNearestPoly(point, NavMesh::kDefaultExtents, &onMesh)) return false;
    // DetourCrowd owns agent positions; a new position means a new crowd agent.
    crowd_->removeAgent(agent->crowdIndex);
    const dtCrowdAgentParams detour = ToDetour(agent->params);
    const int index = crowd_->addAgent(&onMesh.x, &detour);
    if (index < 0) {
        Log::Error("NavCrowd::Warp: agent " + std::to_string(id) + " could not be put back into the crowd");
        *agent = Agent{};
        return false;
    }
    // Settings and the stopped flag are saved because the reset below wipes the slot; everything
    // else, the destination included, goes back to Agent's defaults.
    const NavAgentParams params = agent->params;
    const bool stopped = agent->stopped;
    *agent = Agent{};
    agent->used = true;
    agent->crowdIndex = index;
    agent->params = params;
    agent->stopped = stopped;
    agent->lastPosition = ToVec(CrowdAgent(*agent)->npos);
    return true;
}

void NavCrowd::SetParams(int id, const NavAgentParams& params) {
    Agent* agent = FindOrWarn(id, "SetParams");
    if (!agent) return;
    agent->params = Sanitized(params);
    ApplyParams(*agent);
}

NavAgentParams NavCrowd::Params(int id) const {
    const Agent* agent = Find(id);
    return agent ? agent->params : NavAgentParams{};
}

void NavCrowd::SetSpeed(int id, float speed) {
    Agent* agent = FindOrWarn(id, "SetSpeed");
    if (!agent) return;
    // Goes through SetParams with a full copy, so the new speed is sanitised and reaches the crowd
    // in one place.
    NavAgentParams p = agent->params;
    p.speed = speed;
    SetParams(id, p);
}

void NavCrowd::SetAcceleration(int id, float acceleration) {
    Agent* agent = FindOrWarn(id, "SetAcceleration");
    if (!agent) return;
    NavAgentParams p = agent->params;
    p.acceleration = acceleration;
    SetParams(id, p);
}

void NavCrowd::SetStoppingDistance(int id, float distance) {
    Agent* agent = FindOrWarn(id, "SetStoppingDistance");
    if (!agent) return;
    // Needs no ApplyParams, since the crowd never sees this value; Update reads it from the slot.
    agent->params.stoppingDistance = Sanitize(distance, 0.0f);
}

void NavCrowd::SetAutoBraking(int id, bool autoBraking) {
    Agent* agent = FindOrWarn(id, "SetAutoBraking");
    if (!agent) return;
    agent->params.autoBraking = autoBraking;
}

// Only sets a flag. The next Update turns it into a speed near zero, and the path is kept, so
// clearing the flag lets the agent carry on.
void NavCrowd::SetStopped(int id, bool stopped) {
    Agent* agent = FindOrWarn(id, "SetStopped");
    if (!agent) return;
    agent->stopped = stopped;
}

bool NavCrowd::IsStopped(int id) const {
    const Agent* agent = Find(id);
    return agent && agent->stopped;
}

// The distance beyond the stopping distance at which Update takes over steering. Speed 4 and
// acceleration 2 need 16 / 4 = 4 to brake, so with radius 0.5 the result is max(4, 1) + 0.5 = 4.5.
float NavCrowd::ApproachRange(const Agent& agent) const {
    const NavAgentParams& p = agent.params;
    const float brake = p.autoBraking ? std::max(1.0f, p.speed * p.speed / (2.0f * std::max(p.acceleration, 0.1f)))
                                      : 0.0f;
    // DetourCrowd slows every agent within two radii of its goal; the last stretch is steered here.
    return std::max(brake, 2.0f * p.radius) + 0.5f;
}

float NavCrowd::DesiredSpeed(const Agent& agent, float distanceLeft) const {
    const NavAgentParams& p = agent.params;
    if (agent.stopped || p.speed <= 0.0f) return 0.0f;
    if (!p.autoBraking) return p.speed;
    // Constant deceleration: speed goes with the square root of the distance left to the stop.
    const float brake = std::max(1.0f, p.speed * p.speed / (2.0f * std::max(p.acceleration, 0.1f)));
    // With speed 4, acceleration 2 and 1 unit left of the 4 needed, the factor is sqrt(0.25) = 0.5
    // and the speed 2.
    const float left = std::max(distanceLeft - p.stoppingDistance, 0.0f);
    const float factor = std::sqrt(std::min(left / brake, 1.0f));
    // The floor, 5% of the speed but at least 0.05, keeps the agent from creeping ever slower
    // without arriving; the inner min stops it from exceeding a very low top speed.
    return std::max(p.speed * factor, std::min(p.speed, std::max(0.05f * p.speed, 0.05f)));
}

void NavCrowd::Update(float dt) {
    // The negated test rejects NaN as well as zero and negative steps.
    if (!crowd_ || !(dt > 0.0f)) return;
    const NavMesh& mesh = mesh_;

    // 1. Before the step: pick each agent's way of moving and its speed for this step.
    for (int id = 0; id < static_cast<int>(agents_.size()); ++id) {
        Agent& agent = agents_[static_cast<size_t>(id)];
        if (!agent.used) continue;
        dtCrowdAgent* ag = CrowdAgent(agent);
        const Vector3 pos = ToVec(ag->npos);
        // Step 3 needs the position from before the crowd moves the agent, to test the whole
        // segment it covered.
        agent.lastPosition = pos;
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;

        if (agent.motion == Motion::Arrived &&
            glm::length(agent.target - pos) > agent.params.stoppingDistance + kReengageDistance) {
            // On success the agent is Moving, and the checks below can turn that into Approach
            // within the same step.
            PlanTo(agent, agent.targetRef, agent.target);
        }
        if (agent.motion == Motion::Moving && agent.direct &&
            agent.remaining <= agent.params.stoppingDistance + ApproachRange(agent)) {
            agent.motion = Motion::Approach;
        }
        if (agent.motion == Motion::Approach) {
            const Vector3 toTarget = agent.target - pos;
            const float d = glm::length(toTarget);
            // The extra 1.0 keeps the agent from flipping between modes: with radius 0.5, no
            // stopping distance and no auto braking it enters at 1.5 and leaves only beyond 2.5.
            if (d > agent.params.stoppingDistance + ApproachRange(agent) + 1.0f) {
                // Pushed well away from the straight line in: plan a path again.
                PlanTo(agent, agent.targetRef, agent.target);
            } else {
                // Steering is horizontal, as the mesh decides the height. A target straight above
                // or below gives no direction and so no velocity.
                Vector3 dir(toTarget.x, 0.0f, toTarget.z);
                const float flat = glm::length(dir);
                dir = flat > 1e-6f ? dir / flat : Vector3(0.0f);
                const Vector3 vel = dir * std::max(DesiredSpeed(agent, d), kMinSpeed);
                crowd_->requestMoveVelocity(agent.crowdIndex, &vel.x);
                // Moving may have lowered the crowd's top speed while braking; it is restored here
                // because the requested velocity already carries the braking.
                ag->params.maxSpeed = std::max(agent.params.speed, kMinSpeed);
                continue;
            }
        }
        if (agent.motion == Motion::Moving) {
            // Braking needs the true distance left, which is known once the end is among the corners.
            const float speed = agent.exact ? DesiredSpeed(agent, agent.remaining)
                                            : (agent.stopped ? 0.0f : agent.params.speed);
            ag->params.maxSpeed = std::max(speed, kMinSpeed);
        }
    }

    // 2. DetourCrowd steers, avoids, separates and moves every agent along the mesh.
    crowd_->update(dt, nullptr);

    // 3. After the step: measure what is left and stop the agents that got close enough.
    for (Agent& agent : agents_) {
        if (!agent.used) continue;
        dtCrowdAgent* ag = CrowdAgent(agent);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        const Vector3 pos = ToVec(ag->npos);
        const float stop = agent.params.stoppingDistance;
        if (agent.motion == Motion::Approach) {
            // Where the step's straight segment first comes within the stopping distance.
            const Vector3 from = agent.lastPosition;
            const Vector3 seg = pos - from;
            const float segLen2 = glm::dot(seg, seg);
            const Vector3 rel = from - agent.target;
            // The point of the segment nearest the target, as a fraction of the step. Testing it
            // instead of the end position catches a fast agent that crossed the target within one
            // step.
            float t = segLen2 > 0.0f ? std::clamp(-glm::dot(rel, seg) / segLen2, 0.0f, 1.0f) : 0.0f;
            const float closest = glm::length(rel + seg * t);
            if (closest <= std::max(stop, kArriveEpsilon)) {
                if (stop > 0.0f && segLen2 > 0.0f) {
                    // Smallest t with |rel + t*seg| = stop.
                    const float b = glm::dot(rel, seg);
                    const float c = glm::dot(rel, rel) - stop * stop;
                    const float disc = b * b - segLen2 * c;
                    // The step began inside the stopping distance, so the agent is put back where
                    // it started.
                    if (c <= 0.0f) {
                        t = 0.0f;
                    } else if (disc >= 0.0f) {
                        t = std::clamp((-b - std::sqrt(disc)) / segLen2, 0.0f, t);
                    }
                }
                const Vector3 snap = from + seg * t;
                if (glm::length(snap - pos) > 1e-5f) {
                    // Moving through the corridor keeps its polygons in step with the position.
                    // The result is read back because the mesh may hold the agent short of snap.
                    ag->corridor.movePosition(&snap.x, mesh.DetourQuery(), &mesh.Filter());
                    std::memcpy(ag->npos, ag->corridor.getPos(), sizeof(ag->npos));
                }
                agent.remaining = glm::length(agent.target - ToVec(ag->npos));
                Arrive(agent);
            } else {
                agent.remaining = glm::length(agent.target - pos);
            }
        } else if (agent.motion == Motion::Moving) {
            // No corners left means the agent stands on the end of its corridor.
            bool reachesEnd = true;
            // The crowd lists only the next few corners, so on a long path this sum covers just
            // the near part and reachesEnd is false.
            const float d = ag->ncorners > 0 ? CornerDistance(*ag, pos, &reachesEnd) : glm::length(agent.target - pos);
            agent.remaining = d;
            // While this is false, Update runs the agent at full speed, since braking on a partial
            // distance would slow it at every few corners.
            agent.exact = reachesEnd;
            agent.direct = ag->ncorners == 0 || (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) != 0;
            // The distance alone is not enough: a short sum that does not reach the end would stop
            // the agent halfway.
            if (reachesEnd && d <= std::max(stop, kArriveEpsilon)) Arrive(agent);
        }
    }
}

Vector3 NavCrowd::Position(int id) const {
    const Agent* agent = Find(id);
    return agent ? ToVec(CrowdAgent(*agent)->npos) : Vector3(0.0f);
}

Vector3 NavCrowd::Velocity(int id) const {
    const Agent* agent = Find(id);
    return agent ? ToVec(CrowdAgent(*agent)->vel) : Vector3(0.0f);
}

void NavCrowd::SetVelocity(int id, const Vector3& velocity) {
    Agent* agent = FindOrWarn(id, "SetVelocity");
    if (!agent) return;
    // A NaN here would spread into the agent's position at the next step, so the call is refused
    // and the old velocity stays.
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z)) {
        Log::Warning("NavCrowd::SetVelocity: agent " + std::to_string(id) + " was given a non-finite velocity");
        return;
    }
    dtCrowdAgent* ag = CrowdAgent(*agent);
    SetVec(ag->vel, velocity);
    // Both velocities are set so that they agree; the next Update steers on from this one within
    // the acceleration limit.
    SetVec(ag->nvel, velocity);
}

// Measured from the present position at each call instead of returning agent.remaining, which may
// cover only the nearest corners. For an arrived agent or a cut corridor this runs a path search,
// so it is costly to call often.
float NavCrowd::RemainingDistance(int id) const {
    const Agent* agent = Find(id);
    if (!agent || agent->motion == Motion::Idle) return 0.0f;
    const dtCrowdAgent* ag = CrowdAgent(*agent);
    const Vector3 pos = ToVec(ag->npos);
    if (agent->motion == Motion::Approach) return glm::length(agent->target - pos);
    const dtPathCorridor& corridor = ag->corridor;
    // The corridor ends in the target polygon only when it holds the whole path; then its polygons
    // can be reused without a search.
    if (agent->motion == Motion::Moving && corridor.getLastPoly() == agent->targetRef) {
        return mesh_.StraightPath(pos, agent->target, corridor.getPath(), corridor.getPathCount(), nullptr);
    }
    // Arrived, or the corridor holds only the first part of a long path: measure afresh.
    std::vector<dtPolyRef> path;
    Vector3 end = agent->target;
    bool partial = false;
    // With no path found, the straight-line distance is the best estimate left.
    if (!mesh_.FindPolyPath(corridor.getFirstPoly(), pos, agent->targetRef, &end, &path, &partial))
        return glm::length(agent->target - pos);
    return mesh_.StraightPath(pos, end, path.data(), static_cast<int>(path.size()), nullptr);
}

bool NavCrowd::IsPartialPath(int id) const {
    const Agent* agent = Find(id);
    return agent && agent->motion != Motion::Idle && agent->partial;
}

bool NavCrowd::HasDestination(int id) const {
    const Agent* agent = Find(id);
    return agent && agent->motion != Motion::Idle;
}

bool NavCrowd::HasArrived(int id) const {
    const Agent* agent = Find(id);
    return agent && agent->motion == Motion::Arrived;
}

Vector3 NavCrowd::Destination(int id) const {
    const Agent* agent = Find(id);
    if (!agent) return Vector3(0.0f);
    // An agent without a destination reports its own position, so a distance measured to it comes
    // out as zero.
    return agent->motion == Motion::Idle ? ToVec(CrowdAgent(*agent)->npos) : agent->target;
}

bool NavCrowd::IsActive(int id) const {
    const Agent* agent = Find(id);
    if (!agent) return false;
    const dtCrowdAgent* ag = CrowdAgent(*agent);
    return ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

}  // namespace engine
