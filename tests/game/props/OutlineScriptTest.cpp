/*
 * Checks the outline that a script adds to an object: one child with a renderer that draws the
 * parent's shape with its own colour and scale factor. The child follows the parent through the
 * transform hierarchy, so the tests compare the two with each other rather than with fixed
 * numbers. Frames have to be stepped before the child is looked for. An object without a renderer
 * gets no child and a null outlineRenderer().
 */
#include "game/props/OutlineScript.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/props/RotateObjectSphere.h"
#include "PropScene.h"

using props::PropScene;

namespace {

// A spinning pickup with a collider, a body and a renderer: the kind of object an outline is put on.
struct OutlineScene : PropScene {
    engine::GameObject* toy = world.CreateGameObject("Toy");
    engine::MeshRenderer* looks = toy->AddComponent<engine::MeshRenderer>();
    std::shared_ptr<engine::Material> outline = std::make_shared<engine::Material>();
    OutlineScript* script = nullptr;
    // The member initialisers have already run, in declaration order: first the toy, then the
    // renderer added to it. Declaring them the other way round would use the toy pointer before it
    // is set.
    OutlineScene() {
        toy->transform().SetPosition({1, 2, 3});
        toy->transform().SetLocalScale({2, 2, 2});
        toy->AddComponent<engine::BoxCollider>()->SetSize({1, 0.5f, 1});
        toy->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        toy->AddComponent<RotateObjectSphere>();
        looks->SetSharedMaterial(std::make_shared<engine::Material>());
        script = toy->AddComponent<OutlineScript>();
        script->SetOutline(outline, 1.05f, engine::Color{1, 0.8f, 0, 1});
    }
};

TEST(OutlineScript, MakesOneChildThatDrawsTheObjectsShapeInTheOutlineMaterialAndDoesNothingElse) {
    OutlineScene s;
    s.Frames(2);
    ASSERT_EQ(s.toy->transform().childCount(), 1);
    engine::GameObject& copy = s.toy->transform().GetChild(0)->gameObject();
    engine::Renderer* r = s.script->outlineRenderer();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(&r->gameObject(), &copy);
    EXPECT_TRUE(r->enabled());
    EXPECT_FALSE(r->castShadows());
    EXPECT_EQ(r->sharedMaterial(), s.outline);
    // Colour and factor are read from the renderer's own material while the shared asset must stay
    // free of them; otherwise other objects drawn with that asset would take on this one's
    // settings.
    EXPECT_EQ(r->material().GetColor("_OutlineColor"), (engine::Color{1, 0.8f, 0, 1}));
    EXPECT_FLOAT_EQ(r->material().GetFloat("_ScaleFactor"), 1.05f);
    EXPECT_FALSE(s.outline->HasColor("_OutlineColor")) << "the outline asset itself is untouched";
    EXPECT_EQ(r->drawnShape().kind, engine::RenderShape::Kind::Box) << "the object's shape, taken from its collider";
    EXPECT_EQ(r->drawnShape().size, (engine::Vector3{1, 0.5f, 1}));

    // Only the looks: no collider, body, outline of its own or any other behaviour.
    EXPECT_EQ(copy.components().size(), 2u) << "its transform and its renderer";
    EXPECT_EQ(copy.GetComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(copy.GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(copy.GetComponent<RotateObjectSphere>(), nullptr);
    EXPECT_EQ(copy.GetComponent<OutlineScript>(), nullptr);
    // Exactly on the object, not scaled twice.
    EXPECT_EQ(copy.transform().position(), s.toy->transform().position());
    // The parent is scaled by 2, so the child's own scale must be 1; copying the parent's scale
    // onto the child would give 4.
    EXPECT_EQ(copy.transform().lossyScale(), s.toy->transform().lossyScale());
}

TEST(OutlineScript, TheOutlineTurnsWithTheObject) {
    OutlineScene s;
    s.Run(0.5);
    engine::GameObject& copy = s.toy->transform().GetChild(0)->gameObject();
    // At the default 100 degrees a second the toy has turned about 50 degrees by now. A dot
    // product of 1 means that both face the same way.
    EXPECT_NEAR(glm::dot(copy.transform().forward(), s.toy->transform().forward()), 1, 1e-5);
}

TEST(OutlineScript, AnObjectWithoutARendererGetsNoOutline) {
    PropScene s;
    engine::GameObject* bare = s.world.CreateGameObject("Bare");
    auto* script = bare->AddComponent<OutlineScript>();
    s.Frames(2);
    EXPECT_EQ(bare->transform().childCount(), 0);
    EXPECT_EQ(script->outlineRenderer(), nullptr);
}

}  // namespace
