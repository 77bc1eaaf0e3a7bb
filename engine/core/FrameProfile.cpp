/*
 * Gathers stage times frame by frame and prints them as a table. Laps add into current_, and
 * EndFrame folds those sums into the totals and worst values, then clears them for the next frame.
 * Time added since the last EndFrame is therefore missing from the table.
 */
#include "engine/core/FrameProfile.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void FrameProfile::EndFrame(double seconds) {
    for (size_t i = 0; i < kStages; ++i) {
        total_[i] += current_[i];
        // The worst value compares whole-frame sums: two physics steps of 2 ms and 3 ms in one
        // frame count as 5 ms.
        max_[i] = std::max(max_[i], current_[i]);
        current_[i] = 0.0;
    }
    frameTotal_ += seconds;
    frameMax_ = std::max(frameMax_, seconds);
    ++frames_;
}

void FrameProfile::Reset() { *this = FrameProfile(); }

const char* FrameProfile::Label(FrameStage stage) {
    switch (stage) {
        case FrameStage::Start: return "1  starts and input";
        case FrameStage::FixedSteps: return "2  fixed steps";
        case FrameStage::PhysicsSync: return "2a   physics sync";
        case FrameStage::PhysicsStep: return "2b   physics step";
        case FrameStage::PhysicsWriteBack: return "2c   physics write-back";
        case FrameStage::PhysicsContacts: return "2d   contacts";
        case FrameStage::Update: return "3  Update";
        case FrameStage::Resumptions: return "4  resumptions";
        case FrameStage::Advance: return "5  navigation and animators";
        case FrameStage::LateUpdate: return "6  LateUpdate";
        case FrameStage::DrawAndEndOfFrame: return "7  draw and end of frame";
        case FrameStage::FrameEnd: return "8  destruction and scene loads";
        case FrameStage::Count: break;
    }
    return "?";
}

std::string FrameProfile::Table() const {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "frame profile over %llu frames\n", static_cast<unsigned long long>(frames_));
    out += line;
    std::snprintf(line, sizeof line, "  %-32s %10s %10s %7s\n", "stage", "mean ms", "worst ms", "share");
    out += line;
    // Before any frame is closed the divisor is 1, so the means come out as 0 instead of 0/0.
    const double n = frames_ ? static_cast<double>(frames_) : 1.0;
    auto row = [&](const char* label, double total, double worst) {
        // Stages 2a to 2d are parts of stage 2, so the shares can add up to more than 100%. A
        // stage with 0.5 s out of 2 s over 100 frames shows a mean of 5.000 ms and a share of
        // 25.0%.
        double share = frameTotal_ > 0 ? 100.0 * total / frameTotal_ : 0.0;
        std::snprintf(line, sizeof line, "  %-32s %10.3f %10.3f %6.1f%%\n", label, 1e3 * total / n, 1e3 * worst, share);
        out += line;
    };
    for (size_t i = 0; i < kStages; ++i) row(Label(static_cast<FrameStage>(i)), total_[i], max_[i]);
    row("whole frame", frameTotal_, frameMax_);
    return out;
}

}  // namespace engine
