#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace engine {

class NavigationSystem;

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// Moves its object over the navigation mesh through the world's crowd. Destinations and warps go
// to the nearest mesh point; an unreachable destination ends at the nearest reachable point. A
// disabled agent leaves its transform alone.
class NavMeshAgent : public Behaviour {
    PB_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // the transform sits this far above the mesh surface
    bool updateRotation = true;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    bool SetDestination(const Vector3& point);
    Vector3 destination() const;
    void ResetPath();
    bool Warp(const Vector3& position);
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);
    float remainingDistance() const;
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    bool isOnNavMesh() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;

    void SetSpeed(float s);
    void SetAcceleration(float a);
    void SetStoppingDistance(float d);
    void SetAutoBraking(bool on);

    // Called by the navigation system.
    int crowdId() const { return crowdId_; }
    void SetCrowdId(int id) { crowdId_ = id; }
    void SyncTransform(float dt);
    void PushParams();

private:
    NavigationSystem& system() const;
    int crowdId_ = -1;
    bool stopped_ = false;
};

}  // namespace engine
