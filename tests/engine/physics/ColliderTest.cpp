/*
 * Checks collider shapes: their world bounds, the rigidbody they belong to, how they follow their
 * objects, and how their fields are loaded and validated. Bounds are compared with values worked
 * out by hand, and several tests repeat the question through Physics::OverlapSphere so that the
 * physics side and the component side must agree. Components are filled from JSON by Load, which
 * reads fields through Describe and leaves validation to the test. Each test or table entry uses a
 * world of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The JSON in these tests holds plain values only, so a context that resolves every reference and
// asset to null is enough for the reader.
class NoReferences : public LoadContext {
public:
    Object* ResolveReference(const Json&) override { return nullptr; }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
};

// The component names its fields in Describe, and ReadRecord fills them from the parsed object.
// OnValidate isn't called here, so out-of-range values stay in place until a test calls it.
void Load(Component& c, const char* json) {
    NoReferences ctx;
    detail::ReadRecord([&c](Fields& f) { c.Describe(f); }, Json::parse(json), ctx);
}

}  // namespace

// Covers the three shapes under rotation, scale and offset with one table. Each entry supplies a
// factory for its collider, and the transform is set before the collider is added.
TEST(Collider, WorldBoundsFollowShapeRotationScaleAndCentre) {
    struct Case {
        const char* name;
        std::function<Collider*(GameObject*)> make;
        Vector3 position;
        Vector3 eulerDegrees;
        Vector3 scale;
        Vector3 center;
        Vector3 extents;
    };
    auto box = [](Vector3 size) {
        // The inner lambda captures by value because it runs after the outer call has returned and
        // its parameters are gone. The explicit return type lets the different collider pointers
        // fit one function type.
        return [size](GameObject* o) -> Collider* {
            auto* b = o->AddComponent<BoxCollider>();
            b->SetSize(size);
            return b;
        };
    };
    auto sphere = [](float r) {
        return [r](GameObject* o) -> Collider* {
            auto* s = o->AddComponent<SphereCollider>();
            s->SetRadius(r);
            return s;
        };
    };
    auto capsule = [](float r, float h, CapsuleDirection d) {
        return [r, h, d](GameObject* o) -> Collider* {
            auto* c = o->AddComponent<CapsuleCollider>();
            c->SetRadius(r);
            c->SetHeight(h);
            c->SetDirection(d);
            return c;
        };
    };
    // Extents are half sizes, so a box of 2, 4, 6 gives 1, 2, 3. A quarter turn about y swaps x
    // and z, and 45 degrees gives (1 + 1) x 0.7071 = 1.41421. A negative scale counts by its
    // absolute value. A sphere takes its largest scale on every axis: 0.5 x 3 = 1.5. A capsule's
    // height includes its caps, so height 3 gives 1.5 along the axis, and one lower than twice its
    // radius becomes a sphere. Scaling along the axis stretches the height but not the radius.
    const Case cases[] = {
        {"box", box({2, 4, 6}), {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
        {"box turned about y", box({2, 4, 6}), {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 0}, {3, 2, 1}},
        {"box turned 45 degrees", box({2, 2, 2}), {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {1.41421f, 1, 1.41421f}},
        {"box scaled", box({2, 4, 6}), {0, 0, 0}, {0, 0, 0}, {2, 1, -1}, {0, 0, 0}, {2, 2, 3}},
        {"sphere scaled unevenly", sphere(0.5f), {0, 0, 0}, {0, 0, 0}, {1, 3, 1}, {0, 0, 0}, {1.5f, 1.5f, 1.5f}},
        {"upright capsule", capsule(0.5f, 3, CapsuleDirection::Y), {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0.5f, 1.5f, 0.5f}},
        {"capsule along x", capsule(0.5f, 3, CapsuleDirection::X), {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1.5f, 0.5f, 0.5f}},
        {"capsule shorter than its caps", capsule(1, 1, CapsuleDirection::Z), {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
        {"capsule laid down", capsule(0.5f, 3, CapsuleDirection::Y), {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {0, 0, 0}, {1.5f, 0.5f, 0.5f}},
        {"capsule scaled along its axis", capsule(0.5f, 3, CapsuleDirection::Y), {0, 0, 0}, {0, 0, 0}, {1, 2, 1}, {0, 0, 0}, {0.5f, 3, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each entry keeps colliders of earlier entries out.
        World world;
        GameObject* o = world.CreateGameObject(c.name);
        o->transform().SetPosition(c.position);
        o->transform().SetRotation(Rotation::Euler(c.eulerDegrees));
        o->transform().SetLocalScale(c.scale);
        Collider* collider = c.make(o);
        Bounds b = collider->bounds();
        ExpectNear(b.center, c.center, 1e-4f);
        ExpectNear(b.extents, c.extents, 1e-4f);
    }
}

TEST(Collider, CentreIsScaledAndTurnedWithTheObject) {
    World world;
    GameObject* o = world.CreateGameObject("Spawner");
    o->transform().SetPosition({10, 0, 0});
    o->transform().SetRotation(Rotation::Euler(0, 90, 0));
    o->transform().SetLocalScale({2, 2, 2});
    auto* box = o->AddComponent<BoxCollider>();
    // The local centre (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0,
    // 0), and added to the position to give (12, 0, 0).
    box->SetCenter({0, 0, 1});
    ExpectNear(box->bounds().center, {12, 0, 0}, 1e-4f);
    EXPECT_EQ(Physics::OverlapSphere({12, 0, 0}, 0.1f).size(), 1u) << "queries agree with the bounds";
    // This is where the centre would be if the scale were applied but the rotation left out.
    EXPECT_TRUE(Physics::OverlapSphere({10, 0, 2}, 0.1f).empty());
}

TEST(Collider, DisabledColliderStillHasBounds) {
    World world;
    auto* box = world.CreateGameObject("Area")->AddComponent<BoxCollider>();
    box->SetSize({4, 2, 6});
    // Disabling takes a collider out of physics queries, but its bounds must still be available to
    // code that uses it to mark an area.
    box->SetEnabled(false);
    ExpectNear(box->bounds().extents, {2, 1, 3});
}

TEST(Collider, AttachedRigidbodyIsTheNearestEnabledOneAbove) {
    World world;
    GameObject* root = world.CreateGameObject("Root");
    auto* rootBody = root->AddComponent<Rigidbody>();
    GameObject* arm = world.CreateGameObject("Arm", root);
    GameObject* hand = world.CreateGameObject("Hand", arm);
    auto* handCollider = hand->AddComponent<SphereCollider>();
    // The hand has no body of its own and neither does its parent at this point, so the search
    // goes up two levels to the root.
    EXPECT_EQ(handCollider->attachedRigidbody(), rootBody);

    // Adding, and then disabling, a body in between must change the answer straight away, without
    // a step. A disabled body is passed over and the search continues above it.
    auto* armBody = arm->AddComponent<Rigidbody>();
    EXPECT_EQ(handCollider->attachedRigidbody(), armBody);
    armBody->SetEnabled(false);
    EXPECT_EQ(handCollider->attachedRigidbody(), rootBody);

    auto* loose = world.CreateGameObject("Rock")->AddComponent<BoxCollider>();
    EXPECT_EQ(loose->attachedRigidbody(), nullptr);
}

TEST(Collider, CollidersOnAChildOfABodyMoveWithIt) {
    World world;
    GameObject* cart = world.CreateGameObject("Cart");
    auto* body = cart->AddComponent<Rigidbody>();
    // Without gravity the velocity set below is the only motion, and one second at 1 m/s moves the
    // cart to about x = 1.
    body->SetUseGravity(false);
    cart->AddComponent<BoxCollider>();
    GameObject* flag = world.CreateGameObject("Flag", cart);
    flag->transform().SetLocalPosition({0, 0, 2});
    auto* flagCollider = flag->AddComponent<SphereCollider>();
    flagCollider->SetRadius(0.25f);
    body->SetVelocity({1, 0, 0});

    world.RunFor(1.0);
    float x = cart->transform().position().x;
    EXPECT_NEAR(x, 1.0f, 0.05f);
    // Compared with the cart's actual x instead of 1, so that a small timing error in the
    // simulation isn't mistaken for the flag lagging behind.
    ExpectNear(flag->transform().position(), {x, 0, 2}, 1e-4f);
    std::vector<Collider*> found = Physics::OverlapSphere({x, 0, 2}, 0.05f);
    // Exactly one hit means the cart's own box doesn't reach the flag, so the query finds the
    // child's collider in its new place.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], flagCollider);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 2}, 0.05f).empty()) << "left its starting place";
}

TEST(Collider, ChildMovedRelativeToItsBodyIsFollowed) {
    World world;
    GameObject* cart = world.CreateGameObject("Cart");
    cart->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* arm = world.CreateGameObject("Arm", cart);
    arm->AddComponent<SphereCollider>()->SetRadius(0.25f);
    world.StepFrames(3);
    // The move happens after the physics shapes have been built and isn't followed by a step, so
    // the query itself has to pick up the new offset.
    arm->transform().SetLocalPosition({0, 3, 0});  // an animation swings the arm
    EXPECT_EQ(Physics::OverlapSphere({0, 3, 0}, 0.05f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.05f).empty());
}

TEST(Collider, AuthoredFieldsLoadFromTheirNames) {
    World world;
    GameObject* o = world.CreateGameObject("Shapes");
    auto* box = o->AddComponent<BoxCollider>();
    Load(*box, R"({"center": [0, 1, 0], "size": [2, 3, 4], "isTrigger": true})");
    EXPECT_EQ(box->center(), Vector3(0, 1, 0));
    EXPECT_EQ(box->size(), Vector3(2, 3, 4));
    EXPECT_TRUE(box->isTrigger());
    auto* sphere = o->AddComponent<SphereCollider>();
    Load(*sphere, R"({"radius": 2.5})");
    EXPECT_EQ(sphere->radius(), 2.5f);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    // The direction is written as its name, not as a number. Loading only radius and height would
    // leave the capsule's direction untested.
    Load(*capsule, R"({"radius": 0.3, "height": 1.8, "direction": "Z"})");
    EXPECT_EQ(capsule->radius(), 0.3f);
    EXPECT_EQ(capsule->height(), 1.8f);
    EXPECT_EQ(capsule->direction(), CapsuleDirection::Z);
    try {
        // An unknown name can't be turned into a value, so reading it throws, and the message has
        // to say which field was wrong.
        Load(*capsule, R"({"direction": "W"})");
        ADD_FAILURE() << "accepted an unknown direction";
    } catch (const FieldError& e) {
        EXPECT_NE(std::string(e.what()).find("direction"), std::string::npos) << e.what();
    }
}

TEST(Collider, ValidationNamesTheObjectAndFieldOfABadSize) {
    struct Case {
        const char* json;
        std::function<Collider*(GameObject*)> make;
        const char* field;
    };
    // Each entry can be read as JSON but holds a value that makes no usable shape. The number 7
    // for direction gets past the reader, unlike the unknown name "W" above, and is caught by
    // validation.
    const Case cases[] = {
        {R"({"size": [1, -2, 1]})", [](GameObject* o) -> Collider* { return o->AddComponent<BoxCollider>(); }, "size"},
        {R"({"radius": -1})", [](GameObject* o) -> Collider* { return o->AddComponent<SphereCollider>(); }, "radius"},
        {R"({"height": -3})", [](GameObject* o) -> Collider* { return o->AddComponent<CapsuleCollider>(); }, "height"},
        {R"({"direction": 7})", [](GameObject* o) -> Collider* { return o->AddComponent<CapsuleCollider>(); }, "direction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        World world;
        // Creation, loading and validation all happen inside one batch, so the bad values are
        // already corrected when the batch ends.
        world.BeginCreationBatch();
        Collider* collider = c.make(world.CreateGameObject("Crate"));
        Load(*collider, c.json);
        // Capturing starts after Load, so the messages checked below come from validation or from
        // ending the batch.
        LogCapture log;
        collider->OnValidate();
        world.EndCreationBatch();
        EXPECT_TRUE(log.Contains("\"Crate\""));
        // The quotes are part of the search, which keeps a word such as "resized" from passing for
        // the field "size".
        EXPECT_TRUE(log.Contains(std::string("\"") + c.field + "\""));
        Bounds b = collider->bounds();
        // A negative size left uncorrected would turn the bounds inside out, so extents must be
        // zero or more on each axis.
        EXPECT_GE(b.extents.x, 0);
        EXPECT_GE(b.extents.y, 0);
        EXPECT_GE(b.extents.z, 0);
        world.StepFrames(2);  // the corrected shape builds and steps
    }
}
