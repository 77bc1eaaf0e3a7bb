/*
 * Connects a controller asset to the object that carries this component. Enabling adds the
 * animator to the AnimatorSystem and disabling removes it; in between, Advance hands the frame
 * time to a state machine and passes the events that come back to Deliver, which calls scripts by
 * method name. Playback and parameter calls go through Machine(), which builds the state machine
 * on demand and rebuilds it when the controller pointer changes. Callers of Machine() must
 * therefore expect null, and those that return a value have a fallback for it.
 */
#include "engine/animation/Animator.h"

#include <utility>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/MethodTable.h"

namespace engine {

PB_REGISTER_COMPONENT(Animator)

namespace {
// An event without an argument becomes monostate. Otherwise the visit wraps whichever of int,
// float or string is held, so the type read from the controller file reaches the method call
// unchanged.
MethodArg ToMethodArg(const std::optional<AnimatorController::EventArg>& arg) {
    if (!arg) return std::monostate{};
    return std::visit([](const auto& v) { return MethodArg(v); }, *arg);
}
}  // namespace

void Animator::Describe(Fields& f) {
    f.Field("controller", controller_);
    f.Field("speed", speed_);
    f.Field("keepStateOnDisable", keepStateOnDisable_);
}

void Animator::OnValidate() {
    // A clip event is an authored call like a button's: one whose method is there but takes another
    // kind of argument is a fault of the file. A method nothing declares yet may come with a script
    // added later, so that one is left to the warning at delivery.
    const AnimatorController* c = controller_ ? controller_->controller().get() : nullptr;
    if (!c) return;
    for (const auto& layer : c->layers())
        for (const auto& state : layer.states)
            for (const auto& event : state.events) {
                auto kinds = MethodArgKinds(gameObject(), event.method);
                if (kinds.empty()) continue;
                const MethodArg arg = ToMethodArg(event.arg);
                bool fits = false;
                // One accepting kind is enough to pass the event, even when the name comes with
                // several kinds. The error below names just the first of them.
                for (auto kind : kinds) fits = fits || FitArg(arg, kind).has_value();
                if (!fits)
                    throw FieldError("clip event \"" + event.method + "\" of state \"" + state.name + "\" in " +
                                     c->fileName() + ": method \"" + event.method + "\" on \"" + gameObject().name() +
                                     "\" takes " + ArgKindName(kinds.front()) + ", got " + DescribeArg(arg));
            }
}

// GetSystem yields a reference here, while OnDisable asks FindSystem for a pointer and goes on
// without the system when that is null.
void Animator::OnEnable() { world().GetSystem<AnimatorSystem>().Add(*this); }

void Animator::OnDisable() {
    if (auto* system = world().FindSystem<AnimatorSystem>()) system->Remove(*this);
    // Tests machine_ directly and does not call Machine(), which would build a machine just to
    // reset it, or warn about a missing controller during disable.
    if (!keepStateOnDisable_ && machine_) machine_->Reset();
}

// Dropping the machine is enough to start over: the next call that needs one builds it from the
// new controller, and parameter values set on the old machine go with it. Clearing the warning
// flag lets an animator that is given a null controller warn once more.
void Animator::SetController(std::shared_ptr<AnimatorControllerAsset> controller) {
    controller_ = std::move(controller);
    machine_.reset();
    machineController_ = nullptr;
    warnedNoController_ = false;
}

bool Animator::hasController() const { return controller_ && controller_->controller(); }

// It is const, and its cache mutable, because getters such as GetFloat may be the first to need
// the machine. The controller pointer is read anew on each call, so a replaced asset and an asset
// that now holds another controller are both noticed.
AnimatorStateMachine* Animator::Machine() const {
    const AnimatorController* c = controller_ ? controller_->controller().get() : nullptr;
    if (!c) {
        // The old machine must go with its controller, or GetBool and the other callers would have
        // to tell a stale machine from a live one.
        machine_.reset();
        machineController_ = nullptr;
        if (!warnedNoController_) {
            warnedNoController_ = true;
            Log::Warning("Animator on \"" + gameObject().name() + "\" has no controller; it plays nothing");
        }
        return nullptr;
    }
    if (!machine_ || machineController_ != c) {
        // Loaders and Instantiate set the field directly, so the machine follows it here.
        machine_ = std::make_unique<AnimatorStateMachine>(controller_->controller());
        // The name is put together once, when the machine is built; an object renamed later keeps
        // its old name in the machine's messages until the next rebuild.
        machine_->SetDebugName(gameObject().name() + " (" + c->fileName() + ")");
        machineController_ = c;
    }
    return machine_.get();
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (auto* m = Machine()) m->Play(stateName, layer, normalizedTime);
}
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (auto* m = Machine()) m->Play(stateNameHash, layer, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    auto* m = Machine();
    return m ? m->GetCurrentStateInfo(layer) : AnimatorStateInfo{};
}

int Animator::layerCount() const {
    auto* m = Machine();
    return m ? m->layerCount() : 0;
}

// Without a controller the answer is -1, which no layer index can equal.
int Animator::GetLayerIndex(std::string_view layerName) const {
    auto* m = Machine();
    return m ? m->GetLayerIndex(layerName) : -1;
}

bool Animator::HasParameter(std::string_view name) const {
    auto* m = Machine();
    return m && m->HasParameter(name);
}

void Animator::SetBool(std::string_view name, bool value) { if (auto* m = Machine()) m->SetBool(name, value); }
void Animator::SetBool(int id, bool value) { if (auto* m = Machine()) m->SetBool(id, value); }
void Animator::SetInteger(std::string_view name, int value) { if (auto* m = Machine()) m->SetInteger(name, value); }
void Animator::SetInteger(int id, int value) { if (auto* m = Machine()) m->SetInteger(id, value); }
void Animator::SetFloat(std::string_view name, float value) { if (auto* m = Machine()) m->SetFloat(name, value); }
void Animator::SetFloat(int id, float value) { if (auto* m = Machine()) m->SetFloat(id, value); }
void Animator::SetTrigger(std::string_view name) { if (auto* m = Machine()) m->SetTrigger(name); }
void Animator::SetTrigger(int id) { if (auto* m = Machine()) m->SetTrigger(id); }
void Animator::ResetTrigger(std::string_view name) { if (auto* m = Machine()) m->ResetTrigger(name); }
void Animator::ResetTrigger(int id) { if (auto* m = Machine()) m->ResetTrigger(id); }

bool Animator::GetBool(std::string_view name) const {
    auto* m = Machine();
    return m && m->GetBool(name);
}
bool Animator::GetBool(int id) const {
    auto* m = Machine();
    return m && m->GetBool(id);
}
int Animator::GetInteger(std::string_view name) const {
    auto* m = Machine();
    return m ? m->GetInteger(name) : 0;
}
int Animator::GetInteger(int id) const {
    auto* m = Machine();
    return m ? m->GetInteger(id) : 0;
}
float Animator::GetFloat(std::string_view name) const {
    auto* m = Machine();
    return m ? m->GetFloat(name) : 0.0f;
}
float Animator::GetFloat(int id) const {
    auto* m = Machine();
    return m ? m->GetFloat(id) : 0.0f;
}

// The comparison is false for NaN, so NaN takes the zero branch too.
void Animator::SetSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }

void Animator::Rebind() {
    if (auto* m = Machine()) m->Reset();
}

void Animator::Advance(float dt) {
    // This check also guarantees that Machine() below returns a machine, which is why m is used
    // without a null test.
    if (!hasController()) return;  // a controller-less animator stays quiet in the frame
    AnimatorStateMachine* m = Machine();
    // The speed is handed over each frame, since a machine rebuilt in the meantime knows nothing
    // of speed_, and a loader may have written the field directly. The getter turns negative and
    // NaN values into 0.
    m->SetSpeed(speed());
    // The callback holds a Ref and not the raw this pointer, because one Update can report several
    // events and a script called for the first may destroy the animator before the second.
    Ref<Animator> self(this);
    m->Update(dt, [self](const AnimationEventCall& call) {
        // An earlier event may have destroyed or switched off this animator.
        Animator* a = self.Get();
        if (a && a->isActiveAndEnabled()) a->Deliver(call);
    });
}

void Animator::Deliver(const AnimationEventCall& call) {
    int called = InvokeByName(gameObject(), call.method, ToMethodArg(call.arg), "clip event");
    // Nothing was called, so this animator is still there.
    if (called == 0 && warnedMethods_.insert(call.method).second)
        Log::Warning("Animator on \"" + gameObject().name() + "\": event \"" + call.method + "\" of state \"" +
                     call.state + "\" found no script with a method of that name on the object");
}

}  // namespace engine
