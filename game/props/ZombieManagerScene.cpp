/*
 * Plays the escape in two parts. The trigger first takes the player out of the fight and hides it;
 * the timed routine then starts the helicopter and shows the survival screen. References are
 * checked one by one, so a missing one leaves out its own step and the rest go on.
 */
#include "game/props/ZombieManagerScene.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(ZombieManagerScene)

void ZombieManagerScene::Describe(engine::Fields& f) {
    f.Field("player", player);
    f.Field("heliAnimator", heliAnimator);
    f.Field("canvasAlive", canvasAlive);
    f.Field("heliDelay", heliDelay);
    f.Field("canvasDelay", canvasDelay);
}

void ZombieManagerScene::OnValidate() {
    PropCheck::Require(*this, "player", static_cast<bool>(player));
    PropCheck::Require(*this, "heliAnimator", static_cast<bool>(heliAnimator));
    PropCheck::Require(*this, "canvasAlive", static_cast<bool>(canvasAlive));
}

void ZombieManagerScene::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (engine::GameObject* escaped = player.Get()) {
        // Gone into the helicopter: shots already on their way and enemies that were chasing it
        // must not kill it behind the survival screen.
        if (auto* p = escaped->GetComponentInChildren<Script::Player>(true)) p->SetImmune(true);
        for (auto* enemy : world().FindObjectsOfType<Enemies::Enemy>()) enemy->StopPursuing();
        escaped->SetActive(false);
    }
    // Outside the check above: helicopter and screen run even when no player object is set.
    StartRoutine(Escapar());
}

engine::Routine ZombieManagerScene::Escapar() {
    co_await engine::Seconds(heliDelay);
    if (auto* heli = heliAnimator.Get()) heli->SetEnabled(true);
    // Counted from the take-off: with the defaults the screen appears 2 + 5 = 7 s after the
    // trigger.
    co_await engine::Seconds(canvasDelay);
    if (auto* screen = canvasAlive.Get()) screen->SetActive(true);
}
