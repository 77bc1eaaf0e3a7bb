#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/EnumNames.h"
#include "engine/math/MathTypes.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

// How AddForce and AddTorque use their argument. Impulse and VelocityChange change the velocity at
// once; Force and Acceleration act over the next physics step and are then cleared.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
PB_ENUM_NAMES(ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange")

// Axes along which a body may not move or about which it may not turn (world axes).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = 7u,
    FreezeRotation = 7u << 3,
    FreezeAll = 63u,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// A simulated body: gravity, forces and contacts move it, and it writes its pose back to its
// transform after every physics step. Its shape is every enabled, non-trigger collider on its
// object and on children that have no body of their own. A kinematic body is moved only by its
// transform (or MovePosition/MoveRotation) and pushes dynamic bodies without being pushed.
// Bodies never sleep, so they always answer a force. The centre of mass is the object's origin.
class Rigidbody final : public Behaviour {
    PB_COMPONENT(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Each physics step multiplies the velocity by max(0, 1 - drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }
    // The object was put where it is rather than moved there (a warp, a spawn point). A kinematic
    // body takes its velocity from how far its transform moved since the last step; after a
    // teleport that would be the whole jump in one step (hundreds of metres a second, enough to
    // throw whatever it lands on through a wall), so the next step gives it none.
    void Teleported() { teleported_ = true; }
    RigidbodyConstraints constraints() const;
    void SetConstraints(RigidbodyConstraints constraints);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Moves the body to a pose at the next physics step (a kinematic body gets the velocity that
    // takes it there, so it pushes what it meets).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // The body's pose in the simulation (its transform's pose after each step).
    Vector3 position() const;
    Quaternion rotation() const;

    void Describe(Fields& f) override;
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    Vector3 Masked(const Vector3& v, int first) const;  // zeroes frozen axes (first 0: position, 3: rotation)

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    std::array<bool, 3> freezePosition_{};
    std::array<bool, 3> freezeRotation_{};

    // ---- kept by PhysicsWorld while the body is registered
    struct Applied {
        float mass = -1;
        bool kinematic = false;
        bool gravity = false;
        std::array<bool, 3> freezePosition{};
        std::array<bool, 3> freezeRotation{};
        Vector3 worldGravity{0, 0, 0};
        bool operator==(const Applied&) const = default;
    };
    PhysicsWorld* physics_ = nullptr;
    uint64_t serial_ = 0;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;
    std::vector<Collider*> parts_;  // compound child order, by collider serial
    bool partsDirty_ = true;        // the compound (and mass properties) must be rebuilt
    bool inWorld_ = false;
    bool teleported_ = false;
    Applied applied_;
    Vector3 writtenPosition_{0, 0, 0};  // the transform pose the body last matched
    Quaternion writtenRotation_{1, 0, 0, 0};
    Vector3 pendingForce_{0, 0, 0};
    Vector3 pendingTorque_{0, 0, 0};
    Vector3 pendingAngularAcceleration_{0, 0, 0};
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
    Vector3 velocity_{0, 0, 0};  // kept while the body is not registered
    Vector3 angularVelocity_{0, 0, 0};
    Vector3 stepStartVelocity_{0, 0, 0};
};

}  // namespace engine
