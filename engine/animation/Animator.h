#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/AnimatorStateMachine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

namespace engine {

// Plays an animator controller on its object. The AnimatorSystem advances every enabled animator on
// an active object once a frame, after routines resume, on scaled time (time scale 0 freezes it).
//
// - Play, parameters and GetCurrentStateInfo act at once, also on an object that was just activated
//   or has not woken yet: the length of the state it plays is known immediately.
// - Animation events call the named method on every script of this object that declares it with
//   f.Method (enabled or not, as a message would reach them), with the event's argument; the load
//   refuses an event whose argument does not fit the method's.
// - While disabled (or while its object is inactive) it does not advance and fires no events. Being
//   disabled puts it back to its authored start (default parameter values, no trigger pending, each
//   layer's default state), so that a character disabled and enabled again starts clean, as the
//   melee fighter's death needs. With "keepStateOnDisable" it resumes where it stopped instead.
//   Calls made while it is disabled stand.
// - Without a controller every call warns once and reads defaults.
//
// Authored fields: "controller" (asset), "speed" (playback multiplier), "keepStateOnDisable".
class Animator : public Behaviour {
    PB_COMPONENT(Animator)
public:
    static constexpr int StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }

    void Describe(Fields& f) override;
    // Refuses a clip event whose method is on the object but takes another kind of argument.
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<AnimatorControllerAsset>& controller() const { return controller_; }
    // Starts over in the new controller's default states.
    void SetController(std::shared_ptr<AnimatorControllerAsset> controller);
    bool hasController() const;

    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;
    bool HasParameter(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;

    float speed() const { return speed_ > 0.0f ? speed_ : 0.0f; }  // an authored negative or NaN reads 0
    void SetSpeed(float speed);  // negative and NaN read as 0
    bool keepStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Back to the authored start now.
    void Rebind();

    // One frame of play: the AnimatorSystem calls it with the scaled frame time.
    void Advance(float dt);

private:
    // The running machine, made on first use for the current controller; null without one.
    AnimatorStateMachine* Machine() const;
    void Deliver(const AnimationEventCall& call);

    std::shared_ptr<AnimatorControllerAsset> controller_;
    float speed_ = 1.0f;
    bool keepStateOnDisable_ = false;

    mutable std::unique_ptr<AnimatorStateMachine> machine_;
    mutable const AnimatorController* machineController_ = nullptr;
    mutable bool warnedNoController_ = false;
    std::set<std::string, std::less<>> warnedMethods_;
};

}  // namespace engine
