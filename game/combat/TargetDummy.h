#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/render/Outline.h"
#include "game/combat/Health.h"
#include "game/combat/IDamagable.h"
#include "game/player/ISelectable.h"

namespace DefaultNamespace {

// A practice target for the sandbox: it can be chosen by the player's sweep and hurt by the
// weapons, and leaves the enemy layer when its health runs out so the sweep lets go of it.
class TargetDummy : public engine::Behaviour, public ISelectable, public IDamagable {
    PB_COMPONENT(TargetDummy)
public:
    float removeAfter = 2;  // seconds from death to removal

    bool isSelected() const { return selected; }

    void OnSelect() override;
    void OnUnSelect() override;
    void TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) override;

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

private:
    void Died();
    void ShowOutline(bool show);

    engine::Ref<Health> health;
    engine::Ref<engine::Outline> outline;  // found in the children on creation, if any
    bool selected = false;
};

}  // namespace DefaultNamespace
