/*
 * Checks the null and equality helpers for engine objects that may already be destroyed. Ref
 * handles are taken while the objects live, the world then destroys the objects, and the same
 * handles are passed to the helpers again. Raw pointers are used just while their target is alive
 * or null, since a raw pointer cannot report that its object has gone.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "game/core/ObjectExtension.h"

using namespace engine;

namespace {

class Checked : public Behaviour, public INulltableCheck {
    PB_COMPONENT(Checked)
};
PB_REGISTER_COMPONENT(Checked)

class PlainChecked : public INulltableCheck {};

}  // namespace

TEST(ObjectExtension, DestroyedObjectIsNull) {
    World world;
    GameObject* o = world.CreateGameObject("crate");
    Ref<GameObject> ref(o);
    EXPECT_FALSE(ObjectExtension::IsNull(ref));
    EXPECT_FALSE(ObjectExtension::IsNull(o));
    EXPECT_TRUE(ObjectExtension::IsNull(Ref<GameObject>()));
    EXPECT_TRUE(ObjectExtension::IsNull(static_cast<const Object*>(nullptr)));
    world.Destroy(o);
    EXPECT_FALSE(ObjectExtension::IsNull(ref));  // pending until the end of the frame
    // Destroy takes effect at the end of a frame, so one step is needed before the handle reads as
    // null.
    world.StepFrames(1);
    EXPECT_TRUE(ObjectExtension::IsNull(ref));
}

TEST(ObjectExtension, MarkedObjectsAreNullWhenNoneOrDestroyed) {
    World world;
    auto* c = world.CreateGameObject("marked")->AddComponent<Checked>();
    Ref<Checked> ref(c);
    PlainChecked plain;
    EXPECT_FALSE(ObjectExtension::IsINull(&plain));
    EXPECT_FALSE(ObjectExtension::IsINull(static_cast<INulltableCheck*>(c)));
    EXPECT_TRUE(ObjectExtension::IsINull(static_cast<INulltableCheck*>(nullptr)));
    EXPECT_FALSE(ObjectExtension::IsINull(ref));
    world.DestroyImmediate(&c->gameObject());
    EXPECT_TRUE(ObjectExtension::IsINull(ref));
}

TEST(ObjectExtension, EqualityTreatsDestroyedObjectsAsNone) {
    World world;
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    Ref<GameObject> ra(a), rb(b);
    EXPECT_TRUE(ObjectExtension::IsEqualsTo(ra, ra));
    EXPECT_FALSE(ObjectExtension::IsEqualsTo(ra, rb));
    world.DestroyImmediate(a);
    EXPECT_TRUE(ObjectExtension::IsEqualsTo(ra, nullptr));
    EXPECT_FALSE(ObjectExtension::IsEqualsTo(ra, rb));
    world.DestroyImmediate(b);
    // Two different dead objects compare equal because both count as none; with b still alive the
    // same comparison was false.
    EXPECT_TRUE(ObjectExtension::IsEqualsTo(ra, rb));
}
