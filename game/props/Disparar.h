#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"

// A test gun: while "Fire1" is held it fires one bullet a frame from the muzzle, pushed along its
// own facing; each bullet is gone 0.3 s later.
class Disparar : public engine::Behaviour {
    PB_COMPONENT(Disparar)
public:
    static constexpr float kBulletLifetime = 0.3f;

    engine::Ref<engine::GameObject> BalaInicio;
    engine::TemplateRef BalaTemplate;
    float BalaVelocidad = 0;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Update() override;
};
