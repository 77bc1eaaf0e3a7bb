#include "game/combat/Health.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Format.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(Health)

void Health::Describe(engine::Fields& f) {
    f.Field("life", life);
    f.Field("maxLife", maxLife);
}

void Health::OnValidate() {
    // Authored life starts at 1 at least: a fighter authored dead would never announce its death.
    if (!(life >= 1)) {
        engine::Log::Warning("Health on \"" + gameObject().name() + "\": field \"life\" is " +
                             engine::Format::Fixed(life, 2) + ", below 1; using 1");
        life = 1;
    }
}

void Health::Awake() { maxLife = life; }

void Health::ReduceLife(float lifeToReduce) { ReduceLife(lifeToReduce, {}); }

void Health::ReduceLife(float lifeToReduce, engine::Ref<engine::GameObject> causer) {
    if (isDead) return;
    lastDamageCauser = causer;
    engine::Ref<Health> self(this);  // a listener may destroy this object on the spot
    life = std::max(life - lifeToReduce, 0.0f);
    OnHealthChange.Invoke(life, maxLife);
    if (!self) return;
    OnDamageTaken.Invoke(lifeToReduce);
    if (!self) return;
    // A listener that hurt it again has already announced the death: only the first one raises it.
    bool wasDead = isDead;
    isDead = life <= 0;
    if (isDead && !wasDead) OnDeath.Invoke();
}

void Health::IncreaseLife(float lifeToIncrease) {
    if (isDead) return;
    life = std::min(life + lifeToIncrease, maxLife);
    OnHealthChange.Invoke(life, maxLife);
}

}  // namespace DefaultNamespace
