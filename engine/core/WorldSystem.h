#pragma once

namespace engine {

class World;

// An engine service that lives in a world and takes part in the frame at fixed stages.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Lower runs earlier within a stage (navigation before animation, for instance).
    virtual int order() const { return 0; }
    virtual void OnFixedStep(float /*dt*/) {}       // after every FixedUpdate of a fixed step
    virtual void OnAdvance(float /*dt*/) {}         // after the resumption stage
    virtual void OnDraw() {}                        // before end-of-frame waits
    virtual void OnFrameEnd() {}                    // after deferred destruction
};

}  // namespace engine
