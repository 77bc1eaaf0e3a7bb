#pragma once

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class World;

// The screen the UI is laid out on, and where the pointer goes.
//
// Draw order: canvases by sort order, equal ones in hierarchy order (depth first from the roots);
// within a canvas, its objects depth first, so a later sibling lies above an earlier one. The window
// draws in this order and the pointer takes the reverse: a press goes to the topmost widget under
// it that takes the pointer (a button, a slider, a stick, or an image that is a raycast target,
// under canvas groups that all block raycasts), whichever canvas or hierarchy it is in. The press
// then goes to the nearest button at or above that widget; when there is none (a full-screen
// overlay, a backdrop), the press is swallowed and nothing beneath gets it.
class UiScreen : public WorldSystem {
public:
    explicit UiScreen(World& world) : world_(world) {}

    struct Widget {
        GameObject* object = nullptr;
        ScreenRect rect;
        bool takesPointer = false;
    };

    // Sizes below one pixel are raised to one.
    void SetScreenSize(float width, float height);
    float width() const { return width_; }
    float height() const { return height_; }
    ScreenRect screen() const { return {0, 0, width_, height_}; }

    // Every object under an enabled canvas, active in hierarchy, bottom first.
    std::vector<Widget> DrawOrder() const;
    // The rectangle of an object: its UiRect placed in its parent's rectangle, up to its canvas.
    ScreenRect RectOf(const GameObject& object) const;

    // The topmost widget that takes the pointer at `point`, or none.
    GameObject* Raycast(Vector2 point) const;
    // The button a press at `point` would reach (null when none or when something above swallows it;
    // a button that is not reachable, for instance not interactable, takes nothing).
    Button* ButtonAt(Vector2 point) const;
    // Where a pointer reaches `button` (the centre of its rectangle), or none when something covers
    // it there, it is off screen, or it is not reachable.
    std::optional<Vector2> PointFor(const Button& button) const;

    // The pointer goes down, comes up, or both (a tap). PointerUp releases the button that the
    // press took and clicks it when the pointer is still over it. Each returns the button reached.
    Button* PointerDown(Vector2 point);
    Button* PointerUp(Vector2 point);
    Button* Tap(Vector2 point);

private:
    World& world_;
    float width_ = 1280.0f;
    float height_ = 720.0f;
    Ref<Button> pressed_;
};

}  // namespace engine
