#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/ui/UiCall.h"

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
// "onPointerUpCalls" (lists of UiCall).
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

    std::vector<UiCall>& onClickCalls() { return onClickCalls_; }
    std::vector<UiCall>& onPointerDownCalls() { return onPointerDownCalls_; }
    std::vector<UiCall>& onPointerUpCalls() { return onPointerUpCalls_; }

private:
    void Raise(const std::vector<UiCall>& calls, Event<>& event);

    bool interactable_ = true;
    bool pressed_ = false;
    std::vector<UiCall> onClickCalls_;
    std::vector<UiCall> onPointerDownCalls_;
    std::vector<UiCall> onPointerUpCalls_;
};

}  // namespace engine
