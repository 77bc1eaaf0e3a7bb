#pragma once

namespace DefaultNamespace {

// Something the player's target sweep can highlight as the current target.
class ISelectable {
public:
    virtual ~ISelectable() = default;
    virtual void OnSelect() = 0;
    // Also reaches an object that is already unselected (a lost target is unselected again when the
    // next one is chosen), so it must be harmless then.
    virtual void OnUnSelect() = 0;
};

}  // namespace DefaultNamespace
