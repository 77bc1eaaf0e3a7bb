/*
 * Checks the scene queries of Physics (sphere casts, raycasts and overlaps) against spheres and
 * boxes at known places. MakeSphere puts the targets into a world, a static Physics call searches
 * the current world, and Names turns the result into a list that can be compared in order. Several
 * tests change a collider and query again without stepping, since queries have to see such changes
 * at once. Casts are ordered by distance, overlaps by creation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

SphereCollider* MakeSphere(World& world, const std::string& name, const Vector3& at, float radius = 0.5f,
                           int layer = 0) {
    // The layer and position are set before the collider is added. Callers get the collider and
    // can reach its object through gameObject().
    GameObject* o = world.CreateGameObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<SphereCollider>();
    s->SetRadius(radius);
    return s;
}

// Order is kept, so comparing the lists checks the order of the results as well as their content.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) out.push_back(c->gameObject().name());
    return out;
}

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name());
    return out;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Spawns a sphere in its Update and queries for it in the same frame.
class Spawner : public Behaviour {
    PB_COMPONENT(Spawner)
public:
    bool spawn = false;
    std::vector<std::string> found;
    void Update() override {
        if (!spawn) return;
        // Lowered before the work starts, so the object is spawned in one frame only.
        spawn = false;
        GameObject* o = world().CreateGameObject("Fresh");
        o->AddComponent<SphereCollider>();
        o->transform().SetPosition({30, 0, 0});  // placed after the collider woke up
        // The result is stored during Update because the question is what a query sees within that
        // frame. Asking after the step would be too late to tell.
        found = Names(Physics::OverlapSphere({30, 0, 0}, 0.1f));
    }
};
PB_REGISTER_COMPONENT(Spawner)

}  // namespace

TEST(Physics, SphereCastAllReportsEveryHitAlongTheSweepWithItsPoint) {
    World world;
    MakeSphere(world, "Near", {0, 0, 3});
    MakeSphere(world, "Far", {0, 0, 6});
    MakeSphere(world, "Aside", {5, 0, 4});
    // Two spheres of radius 0.5 touch when their centres are 1 m apart, so the hits come at
    // distances 3 - 1 = 2 and 6 - 1 = 5. The contact points lie on the near surfaces, at z = 2.5
    // and 5.5, and the sphere 5 m to the side is missed.
    std::vector<RaycastHit> hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Near", "Far"}));
    EXPECT_NEAR(hits[0].distance, 2.0f, 1e-2f);
    EXPECT_NEAR(hits[1].distance, 5.0f, 1e-2f);
    ExpectNear(hits[0].point, {0, 0, 2.5f}, 1e-2f);
    ExpectNear(hits[1].point, {0, 0, 5.5f}, 1e-2f);
    ExpectNear(hits[0].normal, {0, 0, -1}, 1e-2f);
    EXPECT_EQ(hits[0].colliderTransform(), &world.Find("Near")->transform());
}

TEST(Physics, SphereCastAllStopsAtItsDistance) {
    World world;
    MakeSphere(world, "Near", {0, 0, 3});
    MakeSphere(world, "Far", {0, 0, 6});
    // The far sphere would be touched at distance 5, just past the limit of 4, even though its
    // place at z = 6 isn't what is compared.
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 4)), (std::vector<std::string>{"Near"}));
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, -1}, 10).empty());
}

TEST(Physics, SphereCastAllReportsStartOverlapsAtDistanceZero) {
    World world;
    MakeSphere(world, "Ahead", {0, 0, 3});
    // The centres are 0.6 m apart and the radii add up to 1, so the two spheres overlap before the
    // sweep begins.
    MakeSphere(world, "Touching", {0, 0.6f, 0});  // already overlaps the swept sphere at its start
    std::vector<RaycastHit> hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10);
    // The overlapping sphere was created last but is listed first, because its distance is zero. A
    // sweep that starts inside a shape has no surface contact to report, so the normal is the
    // reversed sweep direction.
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Touching", "Ahead"}));
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, Vector3(0, 0, 0));
    EXPECT_EQ(hits[0].normal, Vector3(0, 0, -1));
    EXPECT_NEAR(hits[1].distance, 2.0f, 1e-2f);
}

TEST(Physics, SphereCastAllGivesTheBodyTransformForAChildCollider) {
    World world;
    GameObject* enemy = world.CreateGameObject("Enemy");
    enemy->transform().SetPosition({0, 0, 4});
    enemy->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* head = world.CreateGameObject("Head", enemy);
    head->transform().SetLocalPosition({0, 1, 0});
    head->AddComponent<SphereCollider>();
    // The head is at (0, 1, 4) in world space, so the sweep runs at y = 1. The enemy object has no
    // collider of its own and can be reached only through the child's hit.
    std::vector<RaycastHit> hits = Physics::SphereCastAll({0, 1, 0}, 0.25f, {0, 0, 1}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].colliderTransform(), &head->transform());
    // A hit offers two transforms: that of the collider's own object, and that of the body it
    // belongs to. Code that deals with the whole enemy needs the second.
    EXPECT_EQ(hits[0].transform(), &enemy->transform());
    EXPECT_EQ(hits[0].rigidbody, enemy->GetComponent<Rigidbody>());
}

// Rule: queries skip triggers unless asked to include them.
TEST(Physics, QueriesSkipTriggersUnlessAsked) {
    struct Case {
        QueryTriggers triggers;
        bool globalSetting;
        bool found;
    };
    // UseGlobal follows the global setting, while Ignore and Collide override it. The last two
    // entries set the global value to the opposite to prove that.
    const Case cases[] = {
        {QueryTriggers::UseGlobal, false, false}, {QueryTriggers::UseGlobal, true, true},
        {QueryTriggers::Ignore, true, false},     {QueryTriggers::Collide, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.triggers)) + (c.globalSetting ? " global on" : " global off"));
        World world;
        // Written anew for each entry, so no entry depends on the value left by the one before.
        Physics::SetQueriesHitTriggers(c.globalSetting);
        MakeSphere(world, "Volume", {0, 0, 3})->SetIsTrigger(true);
        MakeSphere(world, "Wall", {0, 0, 8});
        // The solid wall is always found. The trigger adds a second hit when it is included.
        size_t expected = c.found ? 2 : 1;
        EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10, LayerMask::Everything(), c.triggers).size(),
                  expected);
        // Radius 9 around z = 3 also takes in the wall 5 m away, so the same expected count fits
        // all three kinds of query.
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 9, LayerMask::Everything(), c.triggers).size(), expected);
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 10, LayerMask::Everything(), c.triggers).size(), expected);
    }
}

TEST(Physics, OverlapSphereRespectsTheLayerMaskInCreationOrder) {
    // The names are created in a mixed layer order, so a result grouped by layer would differ from
    // one in creation order. FarEnemy is on a wanted layer but 20 m away, well outside the radius.
    World world;
    MakeSphere(world, "Ground", {0, 0, 0}, 0.5f, 0);
    MakeSphere(world, "Enemy", {1, 0, 0}, 0.5f, 8);
    MakeSphere(world, "Player", {-1, 0, 0}, 0.5f, 9);
    MakeSphere(world, "Enemy2", {0, 1, 0}, 0.5f, 8);
    MakeSphere(world, "FarEnemy", {20, 0, 0}, 0.5f, 8);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask::Of(8))),
              (std::vector<std::string>{"Enemy", "Enemy2"}));
    // A mask has one bit for each layer. Enemy2 comes after Player here because it was created
    // later, although it shares Enemy's layer.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask{(1u << 8) | (1u << 9)})),
              (std::vector<std::string>{"Enemy", "Player", "Enemy2"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2)),
              (std::vector<std::string>{"Ground", "Enemy", "Player", "Enemy2"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask::Nothing()).empty());
}

TEST(Physics, LayerChangeShowsInTheNextQuery) {
    World world;
    SphereCollider* enemy = MakeSphere(world, "Enemy", {0, 0, 3}, 0.5f, 8);
    ASSERT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10, LayerMask::Of(8)).size(), 1u);
    // No step follows the change, so the query must use the layer as it is now and not as it was
    // when the shape was built.
    enemy->gameObject().SetLayer(2);  // a dying enemy leaves the target layers at once
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 10, LayerMask::Of(8)).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 1, LayerMask::Of(8)).empty());
}

TEST(Physics, DisabledCollidersAreNotFound) {
    World world;
    SphereCollider* s = MakeSphere(world, "Ball", {0, 0, 3});
    // A collider can be taken out in two ways, by disabling the component or by deactivating its
    // object. Both must work, and the return after re-enabling must too, without a step in
    // between.
    s->SetEnabled(false);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 1).empty());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}).has_value());
    s->SetEnabled(true);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 1).size(), 1u);
    s->gameObject().SetActive(false);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 1).empty());
}

TEST(Physics, RaycastFindsTheNearestHitWithItsPointAndNormal) {
    World world;
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
    MakeSphere(world, "Crate", {0, 2, 0});
    // The ray starts at y = 10 and the crate's top is at 2 + 0.5 = 2.5, which gives the distance
    // 7.5. The ground lies behind it at y = 0.
    std::optional<RaycastHit> hit = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), "Crate");
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    ExpectNear(hit->point, {0, 2.5f, 0}, 1e-3f);
    ExpectNear(hit->normal, {0, 1, 0}, 1e-3f);

    EXPECT_EQ(Names(Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 20)), (std::vector<std::string>{"Crate", "Ground"}));
    // At x = 3 the ray passes the crate, whose radius is 0.5, and meets the ground after 5 m. With
    // a reach of 4 m it finds nothing.
    std::optional<RaycastHit> ground10 = Physics::Raycast({3, 5, 0}, {0, -1, 0}, 10, LayerMask::Everything());
    ASSERT_TRUE(ground10.has_value());
    ExpectNear(ground10->point, {3, 0, 0}, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 4).has_value()) << "out of reach";
    // A zero vector can't be normalised into a direction, so the ray finds nothing instead of
    // producing invalid numbers.
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, 0, 0}).has_value()) << "no direction";
}

TEST(Physics, OverlapBoxFollowsItsOrientation) {
    World world;
    MakeSphere(world, "OnAxis", {0, 0, 3}, 0.2f);
    MakeSphere(world, "Aside", {3, 0, 0}, 0.2f);
    // The half extents make a bar 8 m long and 1 m thick. It lies along z at first, and the
    // quarter turn about y lays it along x, so each query finds just one of the two spheres.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {0.5f, 0.5f, 4})), (std::vector<std::string>{"OnAxis"}));
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {0.5f, 0.5f, 4}, Rotation::Euler(0, 90, 0))),
              (std::vector<std::string>{"Aside"}));
}

// Rule: a collider takes part in queries from its creation.
TEST(Physics, ColliderMadeThisFrameIsFoundThisFrame) {
    World world;
    auto* spawner = world.CreateGameObject("Spawner")->AddComponent<Spawner>();
    // Lets the component get through its first frames before the flag is raised, so the spawn
    // happens in an ordinary update.
    world.StepFrames(2);
    spawner->spawn = true;
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(spawner->found, (std::vector<std::string>{"Fresh"}));
}

TEST(Physics, QueriesSeeStaticGeometryAScriptJustMoved) {
    World world;
    SphereCollider* door = MakeSphere(world, "Door", {0, 0, 3});
    // After these frames the physics side has settled on the door's old place. The door has no
    // Rigidbody, so nothing but the moved transform says that it has changed.
    world.StepFrames(3);
    door->transform().SetPosition({0, 0, 30});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 1).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 30}, 1).size(), 1u);
}

TEST(Physics, QueriesFollowABodyAfterEachStep) {
    World world;
    GameObject* ball = &MakeSphere(world, "Ball", {0, 0, 0})->gameObject();
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 10});
    world.RunFor(1.0);
    // The query is made at the position actually reached, so a small timing error doesn't matter.
    // What counts is that transform and physics agree after the steps.
    float z = ball->transform().position().z;
    EXPECT_NEAR(z, 10.0f, 0.3f);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, z}, 0.1f)), (std::vector<std::string>{"Ball"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
}

TEST(Physics, ScaleEnlargesTheShapeForQueries) {
    World world;
    SphereCollider* s = MakeSphere(world, "Big", {0, 0, 0});
    s->transform().SetLocalScale({4, 4, 4});
    // Radius 0.5 scaled by 4 reaches 2 m. The probe at 1.8 touches it, while the one at 2.2 with
    // radius 0.1 comes no nearer than 2.1.
    EXPECT_EQ(Physics::OverlapSphere({1.8f, 0, 0}, 0.1f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({2.2f, 0, 0}, 0.1f).empty());
}

TEST(Physics, CapsuleLiesAlongItsDirection) {
    World world;
    GameObject* o = world.CreateGameObject("Log");
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4);
    capsule->SetDirection(CapsuleDirection::X);
    // A height of 4 includes the caps, so the capsule reaches 2 m each way along x but only its
    // radius of 0.5 along y. The same 1.9 m probe hits on one axis and misses on the other.
    EXPECT_EQ(Physics::OverlapSphere({1.9f, 0, 0}, 0.05f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 1.9f, 0}, 0.05f).empty());
}

TEST(Physics, NoCurrentWorldFindsNothing) {
    { World world; }
    // The world above ended with its scope, leaving no current one. Static queries must then
    // return empty results instead of reaching into a destroyed world.
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}).has_value());
}
