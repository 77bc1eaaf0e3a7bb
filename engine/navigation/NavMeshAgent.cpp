/*
 * Ties an object to its agent in the world's navigation crowd. Commands and queries go to the
 * crowd under crowdId_, and SyncTransform brings the crowd's position and heading back to the
 * transform, raised by baseOffset. With no crowd or a negative id there is no agent, and the calls
 * that need one return a neutral value or do nothing. The public fields hold the tuning values,
 * and PushParams copies four of them to the crowd.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PB_REGISTER_COMPONENT(NavMeshAgent)

void NavMeshAgent::Describe(Fields& f) {
    // The crowd id and the stopped flag are run-time state and are not listed.
    f.Field("speed", speed);
    f.Field("angularSpeed", angularSpeed);
    f.Field("acceleration", acceleration);
    f.Field("stoppingDistance", stoppingDistance);
    f.Field("autoBraking", autoBraking);
    f.Field("radius", radius);
    f.Field("height", height);
    f.Field("baseOffset", baseOffset);
    f.Field("updateRotation", updateRotation);
}

NavigationSystem& NavMeshAgent::system() const { return world().GetSystem<NavigationSystem>(); }

void NavMeshAgent::OnEnable() { system().Register(*this); }
void NavMeshAgent::OnDisable() { system().Unregister(*this); }

bool NavMeshAgent::SetDestination(const Vector3& point) {
    NavCrowd* crowd = system().crowd();
    if (!crowd || crowdId_ < 0) return false;
    return crowd->SetDestination(crowdId_, point);
}

// The crowd answers with a point that does not include baseOffset; the fallback is the transform's
// own position, which does.
Vector3 NavMeshAgent::destination() const {
    NavCrowd* crowd = system().crowd();
    return crowd && crowdId_ >= 0 ? crowd->Destination(crowdId_) : transform().position();
}

void NavMeshAgent::ResetPath() {
    if (NavCrowd* crowd = system().crowd(); crowd && crowdId_ >= 0) crowd->ResetDestination(crowdId_);
}

// An agent already in the crowd is moved there first, and a refused move leaves the transform
// untouched.
bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationSystem& sys = system();
    NavCrowd* crowd = sys.crowd();
    if (!crowd) return false;
    if (crowdId_ < 0) {
        // Not in the crowd yet (it stood off the mesh): join where we are told to be.
        if (!isActiveAndEnabled()) return false;
        // Rejoin is given no point, so the transform has to be at the new place before the call.
        transform().SetPosition(position + Vector3(0, baseOffset, 0));
        sys.Rejoin(*this);
        if (crowdId_ < 0) return false;
    } else if (!crowd->Warp(crowdId_, position)) {
        return false;
    }
    // Read back from the crowd, which may have settled on a mesh point other than `position`. With
    // baseOffset 1 and mesh at height 3, the transform ends at height 4.
    transform().SetPosition(crowd->Position(crowdId_) + Vector3(0, baseOffset, 0));
    // A warp is a jump, not a walk: a kinematic body must not carry it as velocity into what it meets.
    if (auto* body = GetComponent<Rigidbody>()) body->Teleported();
    return true;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Stored even without an agent, so isStopped() reports the last request either way.
    stopped_ = stopped;
    if (NavCrowd* crowd = system().crowd(); crowd && crowdId_ >= 0) crowd->SetStopped(crowdId_, stopped);
}

// Zero also means there is no agent or no destination, so check hasPath() before taking it as an
// arrival.
float NavMeshAgent::remainingDistance() const {
    NavCrowd* crowd = system().crowd();
    return crowd && crowdId_ >= 0 ? crowd->RemainingDistance(crowdId_) : 0.0f;
}

Vector3 NavMeshAgent::velocity() const {
    NavCrowd* crowd = system().crowd();
    return crowd && crowdId_ >= 0 ? crowd->Velocity(crowdId_) : Vector3(0);
}

void NavMeshAgent::SetVelocity(const Vector3& v) {
    if (NavCrowd* crowd = system().crowd(); crowd && crowdId_ >= 0) crowd->SetVelocity(crowdId_, v);
}

bool NavMeshAgent::isOnNavMesh() const {
    NavCrowd* crowd = system().crowd();
    return crowd && crowdId_ >= 0 && crowd->IsActive(crowdId_);
}

bool NavMeshAgent::hasPath() const {
    NavCrowd* crowd = system().crowd();
    return crowd && crowdId_ >= 0 && crowd->HasDestination(crowdId_);
}

// Whatever the crowd does not call partial counts as Complete; hasPath() tells whether there is a
// destination at all.
NavMeshPathStatus NavMeshAgent::pathStatus() const {
    NavCrowd* crowd = system().crowd();
    if (!crowd || crowdId_ < 0) return NavMeshPathStatus::Invalid;
    return crowd->IsPartialPath(crowdId_) ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

void NavMeshAgent::PushParams() {
    NavCrowd* crowd = system().crowd();
    if (!crowd || crowdId_ < 0) return;
    // Starts from the crowd's current values so that radius, height, avoidance and separation
    // survive, as SetParams takes the whole set.
    NavAgentParams p = crowd->Params(crowdId_);
    p.speed = speed;
    p.acceleration = acceleration;
    p.stoppingDistance = stoppingDistance;
    p.autoBraking = autoBraking;
    crowd->SetParams(crowdId_, p);
}

// Like the setters below, stores the field first because PushParams reads it from there. Without
// an agent the field still changes.
void NavMeshAgent::SetSpeed(float s) {
    speed = s;
    PushParams();
}
void NavMeshAgent::SetAcceleration(float a) {
    acceleration = a;
    PushParams();
}
void NavMeshAgent::SetStoppingDistance(float d) {
    stoppingDistance = d;
    PushParams();
}
void NavMeshAgent::SetAutoBraking(bool on) {
    autoBraking = on;
    PushParams();
}

void NavMeshAgent::SyncTransform(float dt) {
    NavCrowd* crowd = system().crowd();
    if (!crowd || crowdId_ < 0) return;
    // Scripts may set the public fields directly.
    NavAgentParams p = crowd->Params(crowdId_);
    // Compares the same four fields that PushParams copies. A field added there needs a test here
    // too, or direct writes to it would go unnoticed.
    if (p.speed != speed || p.acceleration != acceleration || p.stoppingDistance != stoppingDistance ||
        p.autoBraking != autoBraking)
        PushParams();
    transform().SetPosition(crowd->Position(crowdId_) + Vector3(0, baseOffset, 0));
    if (!updateRotation) return;
    // Height is dropped so that slopes do not tilt the object. The threshold below is a squared
    // speed, 0.1 m/s, and also keeps a zero vector away from normalize.
    Vector3 v = Vec3::Horizontal(crowd->Velocity(crowdId_));
    // A stopped agent keeps its facing, so scripts may turn it toward a target.
    if (glm::dot(v, v) < 0.01f) return;
    Quaternion want = Rotation::LookRotation(glm::normalize(v));
    // At 120 degrees per second and a 0.02 s step the object turns up to 2.4 degrees, so a quarter
    // turn takes 38 steps.
    transform().SetRotation(Rotation::RotateTowards(transform().rotation(), want, angularSpeed * dt));
}

}  // namespace engine
