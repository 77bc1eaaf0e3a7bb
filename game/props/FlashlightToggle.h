/*
 * Holds the on/off state and the reference to the object it drives; the light is switched by
 * activating that whole object.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A flashlight that starts off; X switches it.
class FlashlightToggle : public engine::Behaviour {
    PB_COMPONENT(FlashlightToggle)
public:
    engine::Ref<engine::GameObject> lightGO;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;
    void Update() override;

    bool isOn() const { return isOn_; }

private:
    bool isOn_ = false;
};
