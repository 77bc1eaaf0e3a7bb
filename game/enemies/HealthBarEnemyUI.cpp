#include "game/enemies/HealthBarEnemyUI.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScreen.h"

PB_REGISTER_COMPONENT(HealthBarEnemyUI)

void HealthBarEnemyUI::Awake() {
    slider = GetComponent<engine::Slider>();
    if (auto* s = slider.Get()) s->SetValue(1);
}

// A bar always comes out of the pool full until its first update.
void HealthBarEnemyUI::OnDisable() {
    if (auto* s = slider.Get()) s->SetValue(1);
}

void HealthBarEnemyUI::SetTarget(engine::Transform* target, float distance) {
    target_ = target;
    distanceFromHead = distance;
}

void HealthBarEnemyUI::ShowHealthBar(bool show) { gameObject().SetActive(show); }

void HealthBarEnemyUI::UpdateSlider(float currentHealth, float maxHealth) {
    if (auto* s = slider.Get()) s->SetValue(maxHealth > 0 ? currentHealth / maxHealth : 0);
}

float HealthBarEnemyUI::sliderValue() const {
    auto* s = slider.Get();
    return s ? s->value() : 0;
}

void HealthBarEnemyUI::Update() {
    // A target that is gone is never followed: the bar stays where it was until it is given back.
    engine::Transform* t = target_.Get();
    engine::Camera* camera = engine::Camera::main();
    if (!t || !camera) return;
    engine::UiScreen& screen = world().GetSystem<engine::UiScreen>();
    engine::Vector3 head = t->position() + engine::Vec3::Up * distanceFromHead;
    engine::Vector3 p = camera->WorldToScreenPoint(head, screen.width(), screen.height());
    // The camera counts y up from the bottom, the layout down from the top.
    screenPosition_ = engine::Vector2(p.x, screen.height() - p.y);
    auto* rect = GetComponent<engine::UiRect>();
    if (!rect) return;
    engine::ScreenRect parent = screen.screen();
    if (engine::Transform* up = transform().parent()) parent = screen.RectOf(up->gameObject());
    rect->SetAnchors(engine::Vector2(0, 0), engine::Vector2(0, 0));
    rect->SetPosition(screenPosition_ - engine::Vector2(parent.x, parent.y));
}
