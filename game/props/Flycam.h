#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

// A free-flying camera for desktop testing: the mouse turns it, the movement axes fly it (Shift
// fast, Control slow), Q and E climb and sink, End frees or locks the cursor.
class Flycam : public engine::Behaviour {
    PB_COMPONENT(Flycam)
public:
    float cameraSensitivity = 90;
    float climbSpeed = 4;
    float normalMoveSpeed = 10;
    float slowMoveFactor = 0.25f;
    float fastMoveFactor = 3;

    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    float rotationX() const { return rotationX_; }
    float rotationY() const { return rotationY_; }

private:
    void SetCursorLocked(bool locked);

    float rotationX_ = 0;
    float rotationY_ = 0;
};
