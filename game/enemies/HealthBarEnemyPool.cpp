/*
 * Lends out enemy life bars and takes them back, switching bar objects on and off rather than
 * building one for every enemy. The component offers itself as a service, so callers reach
 * GetObject and ReleaseObject through the IPool interface. The other overrides supply the base
 * pool with a way to make, wake and put away a bar.
 */
#include "game/enemies/HealthBarEnemyPool.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Rotation.h"

PB_REGISTER_COMPONENT(HealthBarEnemyPool)

void HealthBarEnemyPool::Describe(engine::Fields& f) { f.Field("healthBarTemplate", healthBarTemplate); }

void HealthBarEnemyPool::Awake() {
    PoolBase::Awake();
    thisRectTransform = &transform();
}

void HealthBarEnemyPool::AwakeService() { ServiceLocator::AddService<HealthBarEnemyPool>(this, true); }

void HealthBarEnemyPool::DestroyService() {
    // Another pool may hold the key by now (the next scene's woke first).
    if (ServiceLocator::GetService<IPool<HealthBarEnemyUI>>() == this)
        ServiceLocator::RemoveService<HealthBarEnemyPool>(this, true);
}

HealthBarEnemyUI* HealthBarEnemyPool::CreatePool() {
    if (!healthBarTemplate) return nullptr;
    engine::Transform* parent = thisRectTransform.Get();
    // The parent matters: HealthBarEnemyUI::Update subtracts the parent rectangle's corner when it
    // places the bar.
    engine::GameObject* copy = engine::Instantiate(world(), healthBarTemplate, transform().position(),
                                                   engine::Rotation::Identity(), parent ? &parent->gameObject() : nullptr);
    return copy ? copy->GetComponent<HealthBarEnemyUI>() : nullptr;
}

void HealthBarEnemyPool::OnTakeFromPool(HealthBarEnemyUI* bar) { bar->gameObject().SetActive(true); }

// Switching the bar off runs its OnDisable, which refills the slider for the next user.
void HealthBarEnemyPool::OnReturnToPool(HealthBarEnemyUI* bar) { bar->gameObject().SetActive(false); }

// With two kept bars at most three takes are made, so even if both are dead the last one can yield
// a fresh bar. Callers must still expect null, for instance when no template is set.
HealthBarEnemyUI* HealthBarEnemyPool::GetObject() {
    if (!dataPool) return nullptr;
    // A kept bar destroyed by someone else reads as none: take the next one, or a new one.
    for (int tries = dataPool->CountInactive() + 1; tries > 0; --tries)
        if (HealthBarEnemyUI* bar = dataPool->Take().Get()) return bar;
    return nullptr;
}

void HealthBarEnemyPool::ReleaseObject(HealthBarEnemyUI* bar) {
    if (dataPool && bar) dataPool->Release(engine::Ref<HealthBarEnemyUI>(bar));
}
