/*
 * Checks what Instantiate makes from a template file, from a live prototype in the scene and from
 * a component. The recurring question is where references in the copy lead: those to objects
 * inside the copied hierarchy must move to the copy's own, while outside objects and assets stay
 * shared. The fixture loads a scene, finds a prototype that sleeps under an inactive root, and
 * empties the call log, so the log shows only what a test itself causes. Refused templates must
 * give null and leave the world unchanged.
 */
#include "engine/data/Instantiate.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/DataFixtures.h"
#include "engine/data/SceneDump.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"

using namespace engine;
using namespace fixtures;

namespace {

struct InstantiateTest : DataTest {
    World world;
    GameObject* camera = nullptr;
    GameObject* prototype = nullptr;  // the Rifle under the inactive "Prototipos" root

    void SetUp() override {
        // The base set-up has to come first: it points the content root at the fixtures, which the
        // relative scene path below depends on.
        DataTest::SetUp();
        LoadResult r = SceneLoader(world).LoadScene("scenes/First.json");
        ASSERT_TRUE(r) << r.error;
        camera = RootNamed(world, "MainCamera");
        prototype = ChildAt(RootNamed(world, "Prototipos"), "Rifle");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // prototype without checking it.
        ASSERT_NE(prototype, nullptr);
        // Lets the scene's own first-frame callbacks happen now, so that TakeCalls throws them
        // away and they don't mix with those of the copies.
        world.StepFrames(1);
        TakeCalls();
    }
};

}  // namespace

TEST_F(InstantiateTest, TemplateFileCopyPointsAtItsOwnChildAndSharesTheAsset) {
    TemplateRef rifle = TemplateRef::FromFile("templates/Rifle.json");
    ASSERT_TRUE(rifle);
    GameObject* a = Instantiate(rifle, Vector3(5, 0, 1), Rotation::Euler(0, 90, 0));
    GameObject* b = Instantiate(rifle, Vector3(-5, 0, 1), Rotation::Identity());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Rifle(Clone)");
    EXPECT_TRUE(Vec3::Equal(a->transform().position(), Vector3(5, 0, 1)));
    EXPECT_LT(Rotation::Angle(a->transform().rotation(), Rotation::Euler(0, 90, 0)), 1e-3f);
    auto* wa = a->GetComponent<Weapon>();
    auto* wb = b->GetComponent<Weapon>();
    EXPECT_EQ(wa->muzzle.Get(), &ChildAt(a, "Muzzle")->transform());
    EXPECT_EQ(wb->muzzle.Get(), &ChildAt(b, "Muzzle")->transform());
    // Lists are remapped element by element: the second point is the Grip of this copy, just as
    // muzzle is its own Muzzle.
    EXPECT_EQ(wa->points[1].Get(), &ChildAt(a, "Grip")->transform());
    // Comparing shared_ptrs compares addresses, so this asks for the very same Stats object, not
    // for equal values.
    EXPECT_EQ(wa->stats, wb->stats);
    EXPECT_EQ(wa->stats, AssetDatabase::Get<Stats>("assets/Stats.json")) << "the asset is loaded once and shared";
    EXPECT_TRUE(wa->muzzleSetAtAwake);
}

TEST_F(InstantiateTest, PrototypeCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
    auto* original = prototype->GetComponent<Weapon>();
    // Makes sure the prototype really refers to the scene's camera, otherwise the check below that
    // it was kept would mean nothing.
    ASSERT_EQ(original->camera.Get(), camera);
    GameObject* copy = Instantiate(*prototype, Vector3(0, 1, 0), Rotation::Identity());
    ASSERT_NE(copy, nullptr);
    auto* weapon = copy->GetComponent<Weapon>();
    EXPECT_EQ(weapon->muzzle.Get(), &ChildAt(copy, "Muzzle")->transform()) << "inside the copy: the copy's own child";
    EXPECT_NE(weapon->muzzle.Get(), original->muzzle.Get());
    ASSERT_EQ(weapon->points.size(), 2u);
    EXPECT_EQ(weapon->points[0].Get(), &ChildAt(copy, "Muzzle")->transform());
    EXPECT_EQ(weapon->camera.Get(), camera) << "outside the copy: kept";
    EXPECT_EQ(weapon->stats, original->stats);
    EXPECT_EQ(weapon->bullet, original->bullet);
    EXPECT_EQ(weapon->mode, Mode::Auto);
    EXPECT_FLOAT_EQ(weapon->spread.angle, 4.5f);
    EXPECT_EQ(weapon->tint, original->tint);
    EXPECT_EQ(weapon->hits, original->hits);
}

TEST_F(InstantiateTest, CopyOfAPrototypeUnderAnInactiveRootComesOutActiveAndWakesInsideTheCall) {
    EXPECT_FALSE(prototype->activeInHierarchy());
    GameObject* copy = Instantiate(*prototype, Vector3(0, 0, 0), Rotation::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->scene(), world.activeScene());
    // The exact list also shows that the prototype logged nothing and that Start has not run yet;
    // it comes with the next step.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Rifle(Clone).Awake", "Rifle(Clone).OnEnable"}))
        << "Awake and OnEnable run before Instantiate returns";
    EXPECT_FALSE(prototype->GetComponent<Weapon>()->awakened()) << "the prototype itself stays asleep";
    world.Step(1.0f / 60);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Rifle(Clone).Start"}));
}

TEST_F(InstantiateTest, TemplateFileAndPrototypeGiveTheSameValuesAndReferences) {
    // The scene's prototype differs from the file only by its camera override: clear it to compare.
    prototype->GetComponent<Weapon>()->camera = nullptr;
    // Both copies get the same position and rotation, since the dumps are compared as whole texts
    // and a different placement would show up as a difference.
    GameObject* fromFile = Instantiate(TemplateRef::FromFile("templates/Rifle.json"), Vector3(1, 2, 3), Rotation::Identity());
    GameObject* fromPrototype = Instantiate(TemplateRef(prototype), Vector3(1, 2, 3), Rotation::Identity());
    ASSERT_TRUE(fromFile && fromPrototype);
    EXPECT_EQ(SceneDump::DumpHierarchy(*fromFile).dump(2), SceneDump::DumpHierarchy(*fromPrototype).dump(2));
}

TEST_F(InstantiateTest, UnderAParentAndAsAComponent) {
    GameObject* player = RootNamed(world, "Player");
    auto* weapon = InstantiateAs<Weapon>(TemplateRef(prototype), Vector3(0, 5, 0), Rotation::Identity(), player);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->transform().parent(), &player->transform());
    EXPECT_TRUE(Vec3::Equal(weapon->transform().position(), Vector3(0, 5, 0))) << "the position is in world space";
    // The rifle carries no Checked component, so asking for one gives null.
    EXPECT_EQ(InstantiateAs<Checked>(TemplateRef(prototype), Vector3(0, 0, 0), Rotation::Identity()), nullptr);

    auto* health = player->GetComponent<Health>();
    // Given a component, Instantiate copies the whole object it sits on, children included, and
    // returns the matching component of the copy.
    Health* copyHealth = Instantiate(*health, Vector3(9, 0, 0), Rotation::Identity());
    ASSERT_NE(copyHealth, nullptr);
    EXPECT_NE(copyHealth, health);
    EXPECT_EQ(copyHealth->gameObject().name(), "Player(Clone)");
    EXPECT_EQ(copyHealth->maxHealth, 150);
    // The copied player's rifle names the copy as its owner, not the original player.
    auto* copiedRifle = ChildAt(&copyHealth->gameObject(), "Rifle")->GetComponent<Weapon>();
    EXPECT_EQ(copiedRifle->owner.Get(), copyHealth);
    EXPECT_EQ(copiedRifle->camera.Get(), camera);
}

TEST_F(InstantiateTest, CopyPlacedUnderTheOriginalItselfIsNotCopiedAgain) {
    // The new parent lies inside the hierarchy being copied. If the copying followed the children
    // as they stand while it adds to them, it would run into its own result.
    GameObject* muzzle = ChildAt(prototype, "Muzzle");
    const size_t before = world.objectCount();
    GameObject* copy = Instantiate(*prototype, Vector3(0, 0, 0), Rotation::Identity(), muzzle);
    ASSERT_NE(copy, nullptr);
    // Three objects are added: the rifle, its Muzzle and its Grip. A larger number would mean that
    // part of the copy was copied again.
    EXPECT_EQ(world.objectCount(), before + 3);
    EXPECT_EQ(copy->transform().parent(), &muzzle->transform());
}

TEST_F(InstantiateTest, DestroyedPrototypeCountsAsNone) {
    TemplateRef ref(prototype);
    // Takes effect within the call, so ref is already false on the next line without a frame being
    // stepped. The prototype pointer must not be used from here on.
    world.DestroyImmediate(prototype);
    EXPECT_FALSE(ref);
    LogCapture log;
    EXPECT_EQ(Instantiate(ref, Vector3(0, 0, 0), Rotation::Identity()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(InstantiateTest, BrokenTemplateFileIsRefusedWhenNamed) {
    LogCapture log;
    // The file is checked here and not at Instantiate: the message is already in the log before a
    // copy is asked for, and the reference comes back unset.
    TemplateRef bad = TemplateRef::FromFile("templates/BadField.json");
    EXPECT_FALSE(bad);
    EXPECT_TRUE(log.Contains("content/templates/BadField.json: object \"bad\": component \"Health\": field \"maxHealth\""));
    // Counted just before the call, so the comparison below shows that a refused copy leaves no
    // half-built objects behind.
    const size_t before = world.objectCount();
    EXPECT_EQ(Instantiate(bad, Vector3(0, 0, 0), Rotation::Identity()), nullptr);
    EXPECT_EQ(world.objectCount(), before);
}
