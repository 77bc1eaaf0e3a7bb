/*
 * Ties a practice target's Health to its outline. Hits are passed to Health, whose OnDeath comes
 * back to Died, which darkens the dummy and removes it after a delay. Awake has to run first,
 * since it finds both components and subscribes.
 */
#include "game/combat/TargetDummy.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(TargetDummy)

void TargetDummy::Awake() {
    health = GetComponent<Health>();
    outline = GetComponentInChildren<engine::Outline>(true);
    ShowOutline(false);
    if (Health* h = health.Get()) h->OnDeath.Add(this, &TargetDummy::Died);
    else engine::Log::Warning("TargetDummy on \"" + gameObject().name() + "\": no Health on the object, so it cannot be hurt");
}

void TargetDummy::OnDestroy() {
    // Undoes the subscription made in Awake, so Health keeps no handler to a destroyed dummy.
    if (Health* h = health.Get()) h->OnDeath.Remove(this, &TargetDummy::Died);
}

void TargetDummy::OnSelect() {
    // A dead dummy stays dark even if a stale record reaches it.
    Health* h = health.Get();
    // Without a Health the dummy counts as alive and can still be highlighted.
    ShowOutline(!(h && h->IsDead()));
}

void TargetDummy::OnUnSelect() { ShowOutline(false); }

void TargetDummy::ShowOutline(bool show) {
    // The flag follows the request even when there is no outline to show it.
    selected = show;
    if (engine::Outline* o = outline.Get()) o->SetEnabled(show);
}

void TargetDummy::TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) {
    if (Health* h = health.Get()) h->ReduceLife(damage, damageCauser);
}

void TargetDummy::Died() {
    ShowOutline(false);
    gameObject().SetLayer(0);  // off the sweep's layers at once, so the next sweep loses it
    world().Destroy(&gameObject(), removeAfter);
}

void TargetDummy::Describe(engine::Fields& f) { f.Field("removeAfter", removeAfter); }

}  // namespace DefaultNamespace
