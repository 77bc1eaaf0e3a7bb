#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/data/MethodCall.h"

namespace engine {

// A pressable widget. Input code (the window, the bot, tests) calls Click, PointerDown and PointerUp;
// each reaches the listeners only when the button is reachable: interactable, enabled, on an active
// object, and under canvas groups that are all interactable and block raycasts. Authored calls run
// first, then the listeners added in code. Each returns whether it reached them.
//
// Press and release stay paired: once a press was taken, its release is delivered even if the button
// stopped being reachable meanwhile, and a button that is disabled or deactivated while held raises
// its release then (a held fire button that is hidden stops firing).
//
// Authored fields: "interactable" (default true), "onClickCalls", "onPointerDownCalls",
// "onPointerUpCalls" (lists of MethodCall).
class Button : public Behaviour {
    PB_COMPONENT(Button)
public:
    Event<> onClick;
    Event<> onPointerDown;
    Event<> onPointerUp;

    void Describe(Fields& f) override;
    void OnDisable() override;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool IsReachable() const;
    bool isPressed() const { return pressed_; }

    bool Click();
    bool PointerDown();
    bool PointerUp();

    std::vector<MethodCall>& onClickCalls() { return onClickCalls_; }
    std::vector<MethodCall>& onPointerDownCalls() { return onPointerDownCalls_; }
    std::vector<MethodCall>& onPointerUpCalls() { return onPointerUpCalls_; }

private:
    void Raise(const std::vector<MethodCall>& calls, Event<>& event);

    bool interactable_ = true;
    bool pressed_ = false;
    std::vector<MethodCall> onClickCalls_;
    std::vector<MethodCall> onPointerDownCalls_;
    std::vector<MethodCall> onPointerUpCalls_;
};

}  // namespace engine
