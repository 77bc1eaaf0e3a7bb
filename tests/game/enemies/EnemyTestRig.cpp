/*
 * Builds the small world that the enemy tests share: a floor with navigation data, a kinematic
 * player that records its hits, enemy bodies with their sensor, and optional escape points. SetUp
 * prepares the world before a test creates objects, and the Make methods then fill it. Enemy parts
 * are created inside a batch opened by the header's MakeEnemy, so scripts wake only after their
 * fields are set. Tests move the player and step frames to drive detection and attacks.
 */
#include "tests/game/enemies/EnemyTestRig.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Layers.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "game/core/ServiceLocator.h"
#include "game/player/IFleeTargetSelection.h"
#include "game/player/TargetFleeSelection.h"

namespace EnemiesTest {

PB_REGISTER_COMPONENT(TestPlayer)

void TestPlayer::TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) {
    // The hit is recorded before life goes down, so whatever reacts to the loss already finds it
    // in `hits`. The causer is kept as a plain pointer, good for comparing but not for use once
    // that object is destroyed.
    hits.push_back({damage, damageCauser.Get()});
    if (auto* health = GetComponent<DefaultNamespace::Health>()) health->ReduceLife(damage);
}

void EnemyRig::SetUp() {
    engine::Layers::ResetToDefaults();
    // A fixed seed makes random rolls repeat from run to run.
    engine::Random::InitState(7);
    world.MakeCurrent();
    engine::NavMeshGeometry floor;
    // The box centre lies at y = -0.5 with a half height of 0.5, which puts the walking surface at
    // y = 0.
    floor.AddBox(engine::Vector3(0, -0.5f, 0), engine::Vector3(30, 0.5f, 30), engine::Quaternion(1, 0, 0, 0), true);
    ASSERT_TRUE(world.GetSystem<engine::NavigationSystem>().Build(floor));
}

void EnemyRig::TearDown() {
    // The registry outlives the world: drop this test's escape service with it.
    ServiceLocator::RemoveService<DefaultNamespace::IFleeTargetSelection>(nullptr, false);
}

engine::GameObject* EnemyRig::MakePlayer(const engine::Vector3& position, float life) {
    // The batch delays waking until EndCreationBatch, so Health wakes with `life` already set.
    world.BeginCreationBatch();
    engine::GameObject* p = world.CreateGameObject("Player");
    p->SetTag("Player");
    p->transform().SetPosition(position);
    auto* body = p->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    auto* capsule = p->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    // Half of the 1.8 height, so the capsule's bottom sits at the object's origin, on the floor.
    capsule->SetCenter(engine::Vector3(0, 0.9f, 0));
    p->AddComponent<DefaultNamespace::Health>()->life = life;
    p->AddComponent<TestPlayer>();
    world.EndCreationBatch();
    player_ = p;
    return p;
}

TestPlayer* EnemyRig::testPlayer() const { return player_ ? player_->GetComponent<TestPlayer>() : nullptr; }

// Needs MakePlayer first. The player jumps to the place at once; the tests then step frames before
// they check how an enemy responds.
void EnemyRig::MovePlayer(const engine::Vector3& position) { player_->transform().SetPosition(position); }

// Opens no batch itself; the caller must have one open. The order of the two audio sources
// matters, because MakeEnemy takes the first as audioSource and the second as alertSource.
engine::GameObject* EnemyRig::MakeEnemyBody(const engine::Vector3& position, float life) {
    engine::GameObject* root = world.CreateGameObject("Enemy");
    root->SetTag("Enemy");
    root->transform().SetPosition(position);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter(engine::Vector3(0, 0.9f, 0));
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.4f;
    agent->height = 1.8f;
    agent->acceleration = 12;
    agent->angularSpeed = 540;
    root->AddComponent<DefaultNamespace::Health>()->life = life;
    root->AddComponent<engine::Outline>()->SetEnabled(false);
    root->AddComponent<engine::MeshRenderer>();
    root->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
    auto* alert = root->AddComponent<engine::AudioSource>();
    alert->SetPlayOnAwake(false);
    alert->SetClip(engine::AudioClip::Make("Alert", 0.5f));

    engine::GameObject* sensor = world.CreateGameObject("Deteccion", root);
    auto* sphere = sensor->AddComponent<engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(3);
    sensor->AddComponent<Enemies::DetectionTrigger>()->SetTagToDetect("Player");
    return root;
}

Enemies::DetectionTrigger* EnemyRig::detectionOf(engine::GameObject& root) {
    return root.GetComponentInChildren<Enemies::DetectionTrigger>(true);
}

// The condition is tested before each step and once more after the last, so a result reached on
// the final frame counts and zero seconds still tests once. The frame count is cut to a whole
// number: 0.5 s gives 30 steps.
bool EnemyRig::RunUntil(const std::function<bool()>& done, double seconds) {
    for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
        if (done()) return true;
        world.Step(kFrame);
    }
    return done();
}

// The points are listed inside the batch, so the service wakes with its full list. They are its
// children, and the list holds pointers to their transforms.
engine::GameObject* EnemyRig::MakeFleeService(const std::vector<engine::Vector3>& points) {
    world.BeginCreationBatch();
    engine::GameObject* service = world.CreateGameObject("Huidas");
    auto* flee = service->AddComponent<DefaultNamespace::TargetFleeSelection>();
    for (size_t i = 0; i < points.size(); ++i) {
        engine::GameObject* point = world.CreateGameObject("Punto" + std::to_string(i), service);
        point->transform().SetPosition(points[i]);
        flee->targetsToFlee.push_back(&point->transform());
    }
    world.EndCreationBatch();
    return service;
}

std::shared_ptr<engine::AnimatorControllerAsset> ContentController(const std::string& name) {
    return engine::AnimatorControllerAsset::LoadFile(std::string(PB_CONTENT_DIR) + "/assets/animators/" + name + ".json");
}

}  // namespace EnemiesTest
