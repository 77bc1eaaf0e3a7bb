/*
 * Passes clicks, presses and releases on to authored calls and code events, using pressed_ to
 * match each release to its press.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

PB_REGISTER_COMPONENT(Button)

void Button::Describe(Fields& f) {
    f.Field("interactable", interactable_);
    f.Field("onClickCalls", onClickCalls_);
    f.Field("onPointerDownCalls", onPointerDownCalls_);
    f.Field("onPointerUpCalls", onPointerUpCalls_);
}

bool Button::IsReachable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject()) &&
           CanvasGroup::BlocksRaycastsAt(gameObject());
}

void Button::Raise(const std::vector<MethodCall>& calls, Event<>& event) {
    Ref<Button> self(this);
    MethodCall::InvokeAll(calls);
    if (self) event.Invoke();  // an authored call may have destroyed this button
}

bool Button::Click() {
    if (!IsReachable()) return false;
    Raise(onClickCalls_, onClick);
    return true;
}

bool Button::PointerDown() {
    if (!IsReachable()) return false;
    // Set before raising, so a listener that disables the button still gets the release through
    // OnDisable.
    pressed_ = true;
    Raise(onPointerDownCalls_, onPointerDown);
    return true;
}

bool Button::PointerUp() {
    // A release with no press before it is still raised while the button is reachable.
    if (!pressed_ && !IsReachable()) return false;
    // Cleared first, so disabling the button from a release listener does not raise the release
    // twice.
    pressed_ = false;
    Raise(onPointerUpCalls_, onPointerUp);
    return true;
}

void Button::OnDisable() {
    if (pressed_) PointerUp();
}

}  // namespace engine
