#pragma once

#include <functional>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;

// The window's place in the frame: `draw` runs at the draw stage of World::Step, after every
// LateUpdate and before the end-of-frame waits. Nothing is drawn while it is unset (headless).
class FrameDraw : public WorldSystem {
public:
    explicit FrameDraw(World&) {}
    std::function<void()> draw;
    void OnDraw() override {
        if (draw) draw();
    }
};

}  // namespace engine
