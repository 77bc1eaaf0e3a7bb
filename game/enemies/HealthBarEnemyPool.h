#pragma once

#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateRef.h"
#include "game/core/IPool.h"
#include "game/core/PoolBase.h"
#include "game/core/ServiceLocator.h"
#include "game/enemies/HealthBarEnemyUI.h"

// The pool of enemy life bars, on a screen rectangle of the HUD: bars are made as its children and
// found by the enemies as IPool<HealthBarEnemyUI>.
class HealthBarEnemyPool : public PoolBase<HealthBarEnemyUI>, public IPool<HealthBarEnemyUI> {
    PB_COMPONENT(HealthBarEnemyPool)
public:
    using ServiceInterfaces = ServiceInterfaceList<IPool<HealthBarEnemyUI>>;

    engine::TemplateRef healthBarTemplate;

    void Describe(engine::Fields& f) override;
    void Awake() override;

    HealthBarEnemyUI* GetObject() override;
    void ReleaseObject(HealthBarEnemyUI* objectPool) override;

    int keptCount() const { return dataPool ? dataPool->CountInactive() : 0; }

protected:
    void AwakeService() override;
    void DestroyService() override;
    HealthBarEnemyUI* CreatePool() override;
    void OnTakeFromPool(HealthBarEnemyUI* objectInstance) override;
    void OnReturnToPool(HealthBarEnemyUI* objectInstance) override;

private:
    engine::Ref<engine::Transform> thisRectTransform;
};
