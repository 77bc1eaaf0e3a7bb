// A small demo of the engine: a scene built in code, stepped for a few simulated seconds, with a
// line for everything that happens.
#include <cstdio>
#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"

using namespace engine;

namespace demo {

void Say(const std::string& line) { std::printf("%6.2f s  %s\n", Time::time(), line.c_str()); }

// Walks forward and turns around every two seconds.
class Walker : public Behaviour {
    PB_COMPONENT(Walker)
public:
    float speed = 2;
    void Start() override { StartRoutine(TurnEvery(2.0)); }
    void Update() override { transform().Translate(Vector3(0, 0, speed * Time::deltaTime())); }
    Routine TurnEvery(double seconds) {
        while (true) {
            co_await Seconds(seconds);
            speed = -speed;
            Say("walker turns at z = " + Format::Fixed(transform().position().z, 2));
        }
    }
};
PB_REGISTER_COMPONENT(Walker)

// Drops a crate every second; each crate is removed 1.5 s later.
class CrateDropper : public Behaviour {
    PB_COMPONENT(CrateDropper)
public:
    int dropped = 0;
    void Start() override { InvokeRepeating(&CrateDropper::Drop, 1.0f, 1.0f); }
    void Drop() {
        GameObject* crate = world().CreateGameObject("crate " + std::to_string(++dropped));
        world().Destroy(crate, 1.5f);
        Say("dropped " + crate->name() + ", " + std::to_string(world().objectCount()) + " objects");
    }
};
PB_REGISTER_COMPONENT(CrateDropper)

}  // namespace demo

int main() {
    World world;
    world.CreateGameObject("walker")->AddComponent<demo::Walker>();
    world.CreateGameObject("dropper")->AddComponent<demo::CrateDropper>();
    world.RunFor(5.0);
    std::printf("after %llu frames: %zu objects, %.2f s simulated\n",
                static_cast<unsigned long long>(world.time().frameCount), world.objectCount(), world.time().time);
    return 0;
}
