#pragma once

#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/HealthBarBosses.h"
#include "game/bosses/HealthBarBossesUI.h"
#include "tests/game/enemies/EnemyTestRig.h"

namespace BossesTest {

// The enemy rig with a boss bar on the HUD and bosses built the way the boss templates are: the
// enemy parts, the bar driver and the body animator of the boss's content.
class BossRig : public EnemiesTest::EnemyRig {
protected:
    DefaultNamespace::HealthBarBossesUI* bar = nullptr;

    // The game's "Enemy" layer is known, as build.json makes it.
    void SetUp() override;
    void TearDown() override;

    // "BarraJefe" with its container hidden, slider, life text, fill and sparkles.
    DefaultNamespace::HealthBarBossesUI* MakeBossBar();

    template <class T>
    T* MakeBoss(const engine::Vector3& at, float life, const std::string& controller,
                const std::function<void(T&)>& configure = {}) {
        return MakeEnemy<T>(at, life, [&](T& boss) {
            boss.gameObject().template AddComponent<DefaultNamespace::HealthBarBosses>();
            auto* body = boss.gameObject().template AddComponent<engine::Animator>();
            body->SetController(EnemiesTest::ContentController(controller));
            boss.anim = body;
            boss.probabilityToRun = 0;
            boss.percentageToDropAPickUp = 0;
            if (configure) configure(boss);
        });
    }
};

}  // namespace BossesTest
