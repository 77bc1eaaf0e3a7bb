#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Rigidbody;
class World;

// A component that decides for its own object what falling out of the world means (the player
// dies there); it says what it did, for the log line.
class FallOutOfWorldHandler {
public:
    virtual ~FallOutOfWorldHandler() = default;
    virtual std::string OnFellOutOfWorld() = 0;
};

// The depth below which a falling object has left the world: after each physics step, every body
// (not kinematic) whose object is below it is dealt with, with one log line naming it. An object
// with a FallOutOfWorldHandler is left to it; any other is removed. Nothing then keeps falling for
// ever, so nothing chases or searches toward a point kilometres under the level.
class FallLimit : public WorldSystem {
public:
    static constexpr float kDefaultDepth = -100.0f;

    explicit FallLimit(World& world) : world_(world) {}
    int order() const override { return 1; }  // right after the physics step

    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    void Watch(Rigidbody& body);
    void Unwatch(Rigidbody& body);
    void OnFixedStep(float dt) override;

private:
    World& world_;
    float depth_ = kDefaultDepth;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<Rigidbody>> handled_;  // dealt with already
};

}  // namespace engine
