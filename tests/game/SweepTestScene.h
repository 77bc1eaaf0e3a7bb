#pragma once

// Small scenes built in code for the sweep, the weapons and the flee points: a character facing +z
// and round targets on the enemy layer that count their highlights and hits.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/IDamagable.h"
#include "game/player/ColliderRay.h"
#include "game/player/ISelectable.h"

namespace sweeptest {

constexpr int kEnemyLayer = 10;

struct Hit {
    float damage;
    engine::Ref<engine::GameObject> causer;
};

// Records every call it gets; calls after destruction would be caught by the sanitizer build.
class TargetDouble : public engine::Behaviour, public DefaultNamespace::ISelectable, public DefaultNamespace::IDamagable {
    PB_COMPONENT(TargetDouble)
public:
    int selects = 0;
    int unselects = 0;
    std::vector<Hit> hits;
    void OnSelect() override { ++selects; }
    void OnUnSelect() override { ++unselects; }
    void TakeDamage(float damage, engine::Ref<engine::GameObject> causer) override { hits.push_back({damage, causer}); }
    float total() const {
        float t = 0;
        for (auto& h : hits) t += h.damage;
        return t;
    }
};

// A target standing at `position` (its feet), with a round body of `radius` at chest height.
inline engine::GameObject* MakeTarget(engine::World& world, const std::string& name, engine::Vector3 position,
                                      float radius = 0.5f, bool damagable = true) {
    engine::GameObject* o = world.CreateGameObject(name);
    o->SetLayer(kEnemyLayer);
    o->transform().SetPosition(position);
    auto* c = o->AddComponent<engine::SphereCollider>();
    c->SetCenter({0, 1, 0});
    c->SetRadius(radius);
    if (damagable) o->AddComponent<TargetDouble>();
    return o;
}

// The character's sweep: from chest height, 12 m ahead, 1.2 m wide, enemies only.
inline DefaultNamespace::ColliderRay CharacterSweep(engine::GameObject* character) {
    DefaultNamespace::ColliderRay ray;
    ray.origin = &character->transform();
    ray.upPosition = 1.0f;
    ray.forwardSeparation = 0.3f;
    ray.distance = 12;
    ray.radius = 1.2f;
    ray.layerMask = engine::LayerMask::Of(kEnemyLayer);
    return ray;
}

}  // namespace sweeptest
