/*
 * Runs the round of the chase: a countdown, the deliveries and the final verdict. Awake prepares
 * the clock and collects the nests, StartTimer lets Update count down, and each delivery takes the
 * chicken from PlayerBL, seats it, raises the count and creates a replacement. When the time has
 * run out, Update compares the count with the goal, stores the result, tells the listeners and
 * hands over to EndGame. The delivery and the countdown meet only in grabbedChickenCount.
 */
#include "game/bonus/ChickenHouse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "game/bonus/ChickenBL.h"
#include "game/bonus/ChickensPointsBL.h"
#include "game/bonus/EndGame.h"
#include "game/bonus/PlayerBL.h"

PB_REGISTER_COMPONENT(ChickenHouse)

using BonusLevel::ChickenBL;

namespace {
constexpr float kNestJitter = 0.1f;
}

void ChickenHouse::Describe(engine::Fields& f) {
    f.Field("timer", timer);
    f.Field("chickenCounter", chickenCounter);
    f.Field("chickensPointsBL", chickensPointsBL);
    f.Field("chickenBL", chickenBL);
    f.Field("endGame", endGame);
    f.Field("dentPointsParent", dentPointsParent);
    f.Field("particleSystemEnterChicken", particleSystemEnterChicken);
    f.Field("audioSourceEnterChicken", audioSourceEnterChicken);
    f.Field("timeRemaining", timeRemaining);
    f.Field("timerIsRunning", timerIsRunning);
    f.Field("grabbedChickenCount", grabbedChickenCount);
    f.Field("grabbedChickenToWin", grabbedChickenToWin);
    f.Method("StartTimer", &ChickenHouse::StartTimer);
}

// For example 125.7 seconds gives 2 minutes and 5 seconds, shown as 02:05. The clamp matters
// because the last countdown step usually ends a little below zero.
std::string ChickenHouse::FormatTime(float seconds) {
    seconds = std::max(seconds, 0.0f);
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    return text;
}

void ChickenHouse::DisplayTime(float seconds) {
    if (auto* label = timer.Get()) label->SetText(FormatTime(seconds));
}

void ChickenHouse::Awake() {
    // The authored value is in minutes: 10 becomes 600 and shows as 10:00. This has to come before
    // the first display, and a second pass would multiply again.
    timeRemaining *= 60;
    DisplayTime(timeRemaining);
    dentPoints.clear();
    if (engine::Transform* parent = dentPointsParent.Get())
        for (engine::Transform* child : parent->children()) dentPoints.emplace_back(child);
}

void ChickenHouse::Update() {
    if (!timerIsRunning) return;
    // The frame that crosses zero still returns here, so the verdict falls on the next Update and
    // a delivery in between still counts.
    if (timeRemaining > 0) {
        timeRemaining -= engine::Time::deltaTime();
        DisplayTime(timeRemaining);
        return;
    }
    // Decided only here: the goal reached early does not end the level.
    const bool won = grabbedChickenCount >= grabbedChickenToWin;
    timeRemaining = 0;
    timerIsRunning = false;
    // The timer is off and both result fields are set before OnResult goes out, so a listener that
    // asks for the result gets the final one and this branch does not run again.
    resultDecided_ = true;
    playerWon_ = won;
    DisplayTime(0);
    OnResult.Invoke(won);
    if (EndGame* end = endGame.Get()) end->VictoryCondition(won);
    else engine::Log::Warning("ChickenHouse '" + gameObject().name() + "': no endGame to show the result");
}

void ChickenHouse::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // The farmer's collider may sit on a child of the object that carries him.
    BonusLevel::PlayerBL* farmer = other.gameObject().GetComponentInParent<BonusLevel::PlayerBL>();
    if (!farmer) return;
    // GetChicken also empties the farmer's hands, so coming through the door again without a new
    // catch ends at the next check.
    ChickenBL* chicken = farmer->GetChicken();
    if (!chicken) return;

    if (auto* feathers = particleSystemEnterChicken.Get()) feathers->Play();
    if (auto* cluck = audioSourceEnterChicken.Get()) cluck->Play();
    if (!dentPoints.empty()) {
        // The nests are filled in child order and then reused: with 4 nests the fifth chicken goes
        // to the first one again. The small random offset keeps chickens that share a nest from
        // standing on exactly the same spot.
        if (currentPoint >= static_cast<int>(dentPoints.size())) currentPoint = 0;
        const engine::Transform* nest = dentPoints[currentPoint].Get();
        const engine::Vector3 base = nest ? nest->position() : transform().position();
        const float a = engine::Random::Range(-kNestJitter, kNestJitter);
        const float b = engine::Random::Range(-kNestJitter, kNestJitter);
        chicken->SetPosition(base + engine::Vector3(a, 0, b));
        ++currentPoint;
    } else {
        // No nests authored: the chicken still counts and stays out of play, at the door.
        chicken->SetPosition(transform().position());
    }

    // The count is not capped at the goal, so the label can read 11/10.
    ++grabbedChickenCount;
    if (auto* counter = chickenCounter.Get())
        counter->SetText(std::to_string(grabbedChickenCount) + "/" + std::to_string(grabbedChickenToWin));
    OnChickenDelivered.Invoke(chicken);

    ChickenBL* replacement = nullptr;
    engine::Transform* start = chickensPointsBL ? chickensPointsBL->GetNewPoint2() : nullptr;
    if (start && chickenBL) {
        if (engine::GameObject* copy = engine::Instantiate(world(), chickenBL, start->position(), engine::Rotation::Identity()))
            replacement = copy->GetComponent<ChickenBL>();
    } else {
        engine::Log::Warning("ChickenHouse '" + gameObject().name() + "': no start point or template for a new chicken");
    }
    // Sent even when no replacement came about, so listeners must expect null.
    OnChickenReplaced.Invoke(replacement);
}
