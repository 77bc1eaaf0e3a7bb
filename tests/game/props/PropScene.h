#pragma once

// A tiny world for the level props: walkers that physics carries into trigger volumes, points,
// and an animator that records what a prop asked of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace props {

inline std::shared_ptr<engine::AnimatorControllerAsset> PropsController() {
    std::string error;
    std::shared_ptr<const engine::AnimatorController> c =
        engine::AnimatorController::Load(PB_TEST_FIXTURES "/animators/Props.json", &error);
    EXPECT_TRUE(c) << error;
    return std::make_shared<engine::AnimatorControllerAsset>(c);
}

struct PropScene {
    engine::World world;

    PropScene() { world.MakeCurrent(); }

    // A character-sized capsule on a kinematic body, moved by setting its position.
    engine::GameObject* Walker(const std::string& name, const std::string& tag, const engine::Vector3& at) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return o;
    }
    // A trigger box volume at `at`.
    engine::GameObject* Volume(const std::string& name, const engine::Vector3& at,
                               const engine::Vector3& size = {2, 2, 2}) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return o;
    }
    // A solid static box.
    engine::GameObject* Block(const std::string& name, const engine::Vector3& at, const engine::Vector3& size = {2, 2, 2}) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
    // A dynamic ball without gravity, rolling at `velocity`.
    engine::GameObject* Ball(const std::string& name, const std::string& tag, const engine::Vector3& at,
                             const engine::Vector3& velocity) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity(velocity);
        return o;
    }
    engine::Transform* Point(const std::string& name, const engine::Vector3& at) {
        engine::GameObject* o = world.CreateGameObject(name);
        o->transform().SetPosition(at);
        return &o->transform();
    }
    engine::Animator* AnimatorOn(engine::GameObject* o) {
        auto* a = o->AddComponent<engine::Animator>();
        a->SetController(PropsController());
        return a;
    }
    // Steps at 60 frames per second for `seconds`.
    void Run(double seconds) { world.RunFor(seconds); }
    void Frames(int n) { world.StepFrames(n); }
    double Now() const { return world.time().time; }
};

}  // namespace props
