/*
 * Each frame reads the distance to the player, turns part of the way toward it, then places the
 * figure behind the player along the new facing. The position follows from the facing, so the turn
 * has to come before the placement. Without a player the figure stays where it is.
 */
#include "game/props/SeguirJugador.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(SeguirJugador)

void SeguirJugador::Describe(engine::Fields& f) {
    f.Field("jugador", jugador);
    f.Field("velocidadSeguimiento", velocidadSeguimiento);
    f.Field("velocidadRotacion", velocidadRotacion);
    f.Field("distanciaMinima", distanciaMinima);
    f.Field("distanciaMaxima", distanciaMaxima);
}

void SeguirJugador::OnValidate() { PropCheck::Require(*this, "jugador", static_cast<bool>(jugador)); }

void SeguirJugador::Update() {
    engine::Transform* player = jugador.Get();
    if (!player) return;
    engine::Transform& t = transform();
    engine::Vector3 p = player->position();
    engine::Vector3 d = engine::Vec3::Horizontal(p - t.position());
    float length = glm::length(d);
    engine::Vector3 u = engine::Vec3::Normalized(d);
    engine::Vector3 forward = engine::Vec3::Slerp(t.forward(), u, velocidadRotacion * world().time().deltaTime);
    // A forward that shrank to nothing keeps the old facing.
    if (glm::length(forward) > engine::Vec3::MinNormalizeLength) t.SetRotation(engine::Rotation::LookRotation(forward));
    // With the limits 2 and 10, a distance of 14 becomes 10, 1 becomes 2 and 6 stays 6.
    t.SetPosition(p - engine::Mathf::Clamp(length, distanciaMinima, distanciaMaxima) * t.forward());
}
