#pragma once

#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateRef.h"

class Chicken;

// The herding puzzle: a flock and its pens. Each chicken belongs to one pen at a time; when the
// whole flock belongs to one pen, a coin shows up above it with a jingle, once.
class ChickensPuzzle : public engine::Behaviour {
    PB_COMPONENT(ChickensPuzzle)
public:
    engine::Ref<engine::Transform> pointParent;     // its children are the pens
    engine::Ref<engine::Transform> chickensParent;  // its children are the chickens
    engine::Ref<engine::Transform> player;
    engine::TemplateRef bitCoin;
    engine::Ref<engine::AudioSource> bitCoinWinSource;

    static constexpr float kMinFleeDistance = 6;
    static constexpr double kRewardDelayMs = 1200;
    static constexpr float kCoinHeight = 0.89f;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

    // Moves one chicken's membership from lastPoint to a new pen away from the character and
    // returns that pen; with no pens at all, none (and nothing moves).
    engine::Transform* GetNewPoint(engine::Transform* lastPoint);

    // Chickens per pen index, in the order pens first got one.
    const std::vector<std::pair<int, int>>& pointsChickenAccum() const { return pointsChickenAccum_; }
    bool eventFinished() const { return eventFinished_; }
    int CountAt(int pointIndex) const;

private:
    engine::Task SolvedTest();
    void AddTo(int pointIndex, int delta);
    int IndexOf(const engine::Transform* point) const;

    std::vector<engine::Ref<engine::Transform>> points;
    std::vector<engine::Ref<Chicken>> chickens;
    int chichensLength = 0;
    int pointsLength = 0;
    std::vector<std::pair<int, int>> pointsChickenAccum_;
    bool eventFinished_ = false;
};
