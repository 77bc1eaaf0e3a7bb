/*
 * Spawns a bullet from a template at the muzzle's position and rotation, pushes it and schedules
 * its removal, all within one update. A missing muzzle, an unset template or a failed spawn ends
 * the shot quietly.
 */
#include "game/props/Disparar.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(Disparar)

void Disparar::Describe(engine::Fields& f) {
    f.Field("BalaInicio", BalaInicio);
    f.Field("BalaTemplate", BalaTemplate);
    f.Field("BalaVelocidad", BalaVelocidad);
}

void Disparar::OnValidate() {
    PropCheck::Require(*this, "BalaInicio", static_cast<bool>(BalaInicio));
    PropCheck::Require(*this, "BalaTemplate", static_cast<bool>(BalaTemplate));
}

void Disparar::Update() {
    if (!world().input().GetButton("Fire1")) return;
    engine::GameObject* muzzle = BalaInicio.Get();
    if (!muzzle || !BalaTemplate) return;
    engine::Transform& m = muzzle->transform();
    engine::GameObject* bullet = engine::Instantiate(world(), BalaTemplate, m.position(), m.rotation());
    if (!bullet) return;
    // The push follows this object's forward, not the muzzle's; a bullet without a Rigidbody gets
    // none but still expires.
    if (auto* body = bullet->GetComponent<engine::Rigidbody>())
        body->AddForce(transform().forward() * BalaVelocidad, engine::ForceMode::Force);
    // At 60 frames a second with the button held, 0.3 s keeps about 18 bullets alive at once.
    world().Destroy(bullet, kBulletLifetime);
}
