/*
 * Draws the boss bar and offers it to the rest of the game as a service: Awake registers it, and
 * OnDestroy withdraws it only if it is still the one registered. Callers push values and states
 * in; nothing here reads the boss.
 */
#include "game/bosses/HealthBarBossesUI.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"
#include "engine/math/Format.h"
#include "game/core/ServiceLocator.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(HealthBarBossesUI)

void HealthBarBossesUI::Describe(engine::Fields& f) {
    f.Field("container", container);
    f.Field("lifeText", lifeText);
    f.Field("slider", slider);
    f.Field("healingParticleSystem", healingParticleSystem);
    f.Field("lifeBar", lifeBar);
    f.Field("greenColor", greenColor);
    f.Field("redColor", redColor);
}

void HealthBarBossesUI::Awake() {
    // Starts full, until the boss reports its real life.
    if (auto* s = slider.Get()) s->SetValue(1);
    ServiceLocator::AddService<IHealthBarBossUI>(this, false);
}

void HealthBarBossesUI::OnDisable() {
    if (auto* s = slider.Get()) s->SetValue(1);
}

void HealthBarBossesUI::OnDestroy() {
    // Another bar may hold the key by now (a scene change woke the next level's first).
    if (ServiceLocator::GetService<IHealthBarBossUI>() == this)
        ServiceLocator::RemoveService<IHealthBarBossUI>(this, false);
}

void HealthBarBossesUI::UpdateSlider(float currentHealth, float maxHealth) {
    // The slider takes a fraction while the text shows the life itself: 50 of 200 gives 0.25 and
    // "50". A maximum of zero or less empties the slider instead of dividing by it.
    if (auto* s = slider.Get()) s->SetValue(maxHealth > 0 ? currentHealth / maxHealth : 0);
    if (auto* t = lifeText.Get()) t->SetText(engine::Format::General(currentHealth));
}

void HealthBarBossesUI::ShowHealthBar(bool show) {
    // Only the container is switched; the service registration is not touched.
    if (auto* c = container.Get()) c->SetActive(show);
}

void HealthBarBossesUI::ActivateHealing(bool activate) {
    if (activate) {
        if (auto* bar = lifeBar.Get()) bar->SetColor(greenColor);
        if (auto* particles = healingParticleSystem.Get()) particles->Play();
    } else {
        if (auto* particles = healingParticleSystem.Get()) particles->Stop();
        if (auto* bar = lifeBar.Get()) bar->SetColor(redColor);
    }
}

}  // namespace DefaultNamespace
