#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/FrameList.h"
#include "engine/core/SourceLocation.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Task.h"

namespace engine {

class Collider;
class Collision;
class World;

// The base of every script and engine component that can be enabled: the lifecycle callbacks,
// frame routines and timed calls. Override callbacks in the public section of the class: the
// engine checks once per type which per-frame callbacks a type overrides.
class Behaviour : public Component {
public:
    // Start-up priority: lower runs earlier (services use -50).
    static constexpr int kExecutionOrder = 0;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}
    // Runs right after the authored values of a loaded file are set, before any Awake.
    virtual void OnValidate() {}

    // Frame routines: they run synchronously up to their first wait, and stop on StopRoutine,
    // StopAllRoutines, deactivation of the object and destruction.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Timed calls in scaled time, keyed by the method. They go on while the object is inactive and
    // end with the component. A call that fails is logged with its method's name when the class
    // declares it by name (f.Method), else with the place it was asked for.
    template <class T>
    void Invoke(void (T::*method)(), float delay, SourceLocation where = SourceLocation::current()) {
        AddTimedCall(TimedCallKey::Of(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, 0,
                     where);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate,
                         SourceLocation where = SourceLocation::current()) {
        AddTimedCall(TimedCallKey::Of(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay,
                     rate > 0 ? rate : 0, where);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        auto key = TimedCallKey::Of(method);
        CancelTimedCall(&key);
    }
    void CancelInvoke() { CancelTimedCall(nullptr); }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        auto key = TimedCallKey::Of(method);
        return IsInvokingKey(&key);
    }
    bool IsInvoking() const { return IsInvokingKey(nullptr); }

    bool awakened() const { return awakened_; }
    bool started() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    friend class BehaviourList;
    void AddTimedCall(const TimedCallKey& key, std::function<void()> call, float delay, float repeat,
                      const SourceLocation& where);
    void CancelTimedCall(const TimedCallKey* key);
    bool IsInvokingKey(const TimedCallKey* key) const;

    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    bool destroyed_ = false;     // OnDestroy ran
    PerFrameList<int> listIndex_{{-1, -1, -1}};  // the slot in each list, -1 outside it
    PerFrameList<int> listPending_{{-1, -1, -1}};  // the place among a list's joins waiting for the next frame
};

}  // namespace engine
