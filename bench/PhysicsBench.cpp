// Physics steps per second with many moving capsules on a ground box, beside raw Bullet stepping
// the same bodies, and the cost of the queries the enemies run every frame on such a crowd.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Walks in a circle, setting its velocity at every fixed step as the characters do.
class Walker : public Behaviour {
    PB_COMPONENT(Walker)
public:
    float phase = 0;
    void FixedUpdate() override {
        phase += 0.02f;
        auto* body = GetComponent<Rigidbody>();
        body->SetVelocity({3 * std::cos(phase), body->velocity().y, 3 * std::sin(phase)});
    }
};
PB_REGISTER_COMPONENT(Walker)

std::unique_ptr<World> MakeCrowd(int count) {
    auto world = std::make_unique<World>();
    GameObject* ground = world->CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        GameObject* o = world->CreateGameObject("Walker" + std::to_string(i));
        o->SetLayer(8);
        o->transform().SetPosition({2.5f * static_cast<float>(i % side), 1.0f, 2.5f * static_cast<float>(i / side)});
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        auto* body = o->AddComponent<Rigidbody>();
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        o->AddComponent<Walker>()->phase = 0.1f * static_cast<float>(i);
    }
    world->StepFrames(25, 0.02f);  // let them land
    return world;
}

// One frame of 0.02 s is exactly one fixed step: FixedUpdate of every walker, then the physics.
void BM_PhysicsStep(benchmark::State& state) {
    auto world = MakeCrowd(static_cast<int>(state.range(0)));
    for (auto _ : state) world->Step(0.02f);
    state.SetItemsProcessed(state.iterations());  // items = physics steps
    state.counters["pairs"] = static_cast<double>(world->GetSystem<PhysicsWorld>().contactPairCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same ground and capsules in a bare Bullet world, each velocity set before every step.
void BM_RawBulletStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    btBoxShape groundShape(btVector3(200, 0.5f, 200));
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&ground);
    btCapsuleShape capsule(0.4f, 1.0f);
    btVector3 inertia;
    capsule.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &capsule, inertia);
        info.m_startWorldTransform.setOrigin(
            btVector3(2.5f * static_cast<float>(i % side), 1.0f, 2.5f * static_cast<float>(i / side)));
        auto body = std::make_unique<btRigidBody>(info);
        body->setAngularFactor(btVector3(0, 0, 0));
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }
    std::vector<float> phase(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) phase[static_cast<size_t>(i)] = 0.1f * static_cast<float>(i);
    auto step = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            phase[i] += 0.02f;
            btRigidBody& b = *bodies[i];
            b.setLinearVelocity(btVector3(3 * std::cos(phase[i]), b.getLinearVelocity().y(), 3 * std::sin(phase[i])));
        }
        world.stepSimulation(0.02f, 0);
    };
    for (int i = 0; i < 25; ++i) step();  // let them land
    for (auto _ : state) step();
    state.SetItemsProcessed(state.iterations());
    state.counters["manifolds"] = static_cast<double>(dispatcher.getNumManifolds());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&ground);
}
BENCHMARK(BM_RawBulletStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A sweep as an enemy's scan does it, after a frame in which everything moved (so each query syncs).
void BM_SphereCastAll(benchmark::State& state) {
    auto world = MakeCrowd(static_cast<int>(state.range(0)));
    world->Step(0.02f);
    size_t hits = 0;
    for (auto _ : state) {
        auto found = Physics::SphereCastAll({0, 1, -5}, 0.5f, {0.3f, 0, 1}, 30, LayerMask::Of(8));
        hits = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_SphereCastAll)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    auto world = MakeCrowd(static_cast<int>(state.range(0)));
    world->Step(0.02f);
    for (auto _ : state) {
        auto found = Physics::OverlapSphere({10, 1, 10}, 6, LayerMask::Of(8));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_OverlapSphere)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What every query pays first by default: bringing moved transforms into Bullet.
void BM_SyncTransforms(benchmark::State& state) {
    auto world = MakeCrowd(static_cast<int>(state.range(0)));
    world->Step(0.02f);
    PhysicsWorld& physics = world->GetSystem<PhysicsWorld>();
    for (auto _ : state) physics.SyncTransforms();
}
BENCHMARK(BM_SyncTransforms)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
