#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

namespace DefaultNamespace {

// Life points of a fighter. Every change is announced: OnHealthChange(current, max), then, for a
// reduction, OnDamageTaken(amount asked for), then OnDeath() once when life reaches 0. Once dead,
// its operations change and raise nothing.
class Health : public engine::Behaviour {
    PB_COMPONENT(Health)
public:
    float life = 100;  // authored, at least 1
    float maxLife = 0;  // taken from life on creation

    engine::Event<float, float> OnHealthChange;
    engine::Event<float> OnDamageTaken;
    engine::Event<> OnDeath;
    // What dealt the latest reduction: none for a hit without a causer, or one since destroyed.
    engine::Ref<engine::GameObject> lastDamageCauser;

    void Awake() override;
    void OnValidate() override;
    void Describe(engine::Fields& f) override;

    // life := max(life - lifeToReduce, 0); no upper limit.
    void ReduceLife(float lifeToReduce);
    // The same, remembering what dealt it (read by OnDamageTaken listeners as lastDamageCauser;
    // the one above clears it).
    void ReduceLife(float lifeToReduce, engine::Ref<engine::GameObject> causer);
    // life := min(life + lifeToIncrease, maxLife); announced even when nothing changed.
    void IncreaseLife(float lifeToIncrease);
    bool IsDead() const { return isDead; }

private:
    bool isDead = false;  // never cleared
};

}  // namespace DefaultNamespace
