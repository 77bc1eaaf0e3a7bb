#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The parts of a frame a profile times: World::Step's numbered stages, and inside stage 2 the
// physics world's own parts (its fixed steps add up over the frame).
enum class FrameStage {
    Start,             // 1. clocks, input, pending Starts, joins of the per-frame lists
    FixedSteps,        // 2. FixedUpdate, physics and its contacts, fixed-step waits
    PhysicsSync,       //    2a. transforms and settings into Bullet, forces
    PhysicsStep,       //    2b. Bullet's step
    PhysicsWriteBack,  //    2c. poses back into the transforms, drag
    PhysicsContacts,   //    2d. contact pairs gathered, enter/stay/exit delivered
    Update,            // 3.
    Resumptions,       // 4. routines, tasks and timed calls that are due
    Advance,           // 5. navigation agents, then animators and their clip events
    LateUpdate,        // 6.
    DrawAndEndOfFrame, // 7. draw, then end-of-frame waits
    FrameEnd,          // 8. deferred destruction, queued scene loads
    Count
};

// An opt-in record of where the frame's time goes (World::EnableProfile): per part, the total, the
// mean per frame and the worst frame, on the steady clock. Timing changes nothing in the game, so a
// profiled run keeps its state hash.
class FrameProfile {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kStages = static_cast<size_t>(FrameStage::Count);

    // Times the stretches between marks, each charged to the part named at its end:
    //   FrameProfile::Lap lap(world.profile());  ...  lap.Mark(FrameStage::Update);
    // With no profile it does nothing and reads no clock.
    class Lap {
    public:
        explicit Lap(FrameProfile* profile) : profile_(profile) {
            if (profile_) last_ = Clock::now();
        }
        void Mark(FrameStage stage) {
            if (!profile_) return;
            Clock::time_point now = Clock::now();
            profile_->Add(stage, std::chrono::duration<double>(now - last_).count());
            last_ = now;
        }

    private:
        FrameProfile* profile_;
        Clock::time_point last_{};
    };

    void Add(FrameStage stage, double seconds) { current_[Index(stage)] += seconds; }
    // Closes a frame that took `seconds` in all.
    void EndFrame(double seconds);
    void Reset();

    uint64_t frames() const { return frames_; }
    double TotalSeconds(FrameStage stage) const { return total_[Index(stage)]; }
    double MeanSeconds(FrameStage stage) const { return frames_ ? total_[Index(stage)] / double(frames_) : 0.0; }
    double MaxSeconds(FrameStage stage) const { return max_[Index(stage)]; }
    double FrameTotalSeconds() const { return frameTotal_; }

    // "2b physics step": the part as the table names it.
    static const char* Label(FrameStage stage);
    // One row per part, then the whole frame: mean and worst milliseconds per frame and the share of
    // the frame's time.
    std::string Table() const;

private:
    static size_t Index(FrameStage s) { return static_cast<size_t>(s); }

    std::array<double, kStages> current_{};
    std::array<double, kStages> total_{};
    std::array<double, kStages> max_{};
    double frameTotal_ = 0.0;
    double frameMax_ = 0.0;
    uint64_t frames_ = 0;
};

}  // namespace engine
