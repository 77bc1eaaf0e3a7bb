/*
 * Flies the camera from input each frame: mouse movement builds two running angles that set the
 * rotation, then the axes and climb keys move it along its newly turned directions. The cursor is
 * locked at the start and toggled later through the same helper.
 */
#include "game/props/Flycam.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"

PB_REGISTER_COMPONENT(Flycam)

void Flycam::Describe(engine::Fields& f) {
    f.Field("cameraSensitivity", cameraSensitivity);
    f.Field("climbSpeed", climbSpeed);
    f.Field("normalMoveSpeed", normalMoveSpeed);
    f.Field("slowMoveFactor", slowMoveFactor);
    f.Field("fastMoveFactor", fastMoveFactor);
}

void Flycam::SetCursorLocked(bool locked) {
    engine::Input& input = world().input();
    input.SetCursorLocked(locked);
    input.SetCursorVisible(!locked);  // a locked cursor is not shown
}

void Flycam::Start() { SetCursorLocked(true); }

void Flycam::Update() {
    engine::Input& input = world().input();
    engine::Transform& t = transform();
    const float dt = world().time().deltaTime;

    rotationX_ += input.GetAxis("Mouse X") * cameraSensitivity * dt;
    rotationY_ += input.GetAxis("Mouse Y") * cameraSensitivity * dt;
    // Stops the view at straight up and straight down, so it cannot tip over backwards.
    rotationY_ = engine::Mathf::Clamp(rotationY_, -90.0f, 90.0f);
    // Rebuilt from the two totals instead of adding small turns, so no roll creeps in.
    t.SetLocalRotation(engine::Rotation::AngleAxis(rotationX_, {0, 1, 0}) *
                       engine::Rotation::AngleAxis(rotationY_, {-1, 0, 0}));

    float factor = 1;
    // Shift is tested first and wins when Control is held too: with the defaults the speed is 30,
    // against 2.5 for Control alone.
    if (input.GetKey("left shift") || input.GetKey("right shift")) factor = fastMoveFactor;
    else if (input.GetKey("left ctrl") || input.GetKey("right ctrl")) factor = slowMoveFactor;
    float speed = normalMoveSpeed * factor;
    t.SetPosition(t.position() + t.forward() * speed * input.GetAxis("Vertical") * dt);
    t.SetPosition(t.position() + t.right() * speed * input.GetAxis("Horizontal") * dt);

    // Climbing ignores the Shift and Control factor and follows the camera's own up; Q and E
    // together cancel out.
    if (input.GetKey("q")) t.SetPosition(t.position() + t.up() * climbSpeed * dt);
    if (input.GetKey("e")) t.SetPosition(t.position() - t.up() * climbSpeed * dt);

    if (input.GetKeyDown("end")) SetCursorLocked(!input.cursorLocked());
}
