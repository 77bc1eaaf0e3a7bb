#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/data/MethodCall.h"

namespace engine {

// A value within minValue..maxValue, shown as a bar (a health bar, a volume setting).
// SetValue clamps (NaN reads as the minimum, "wholeNumbers" rounds) and raises onValueChanged, after
// the authored calls, only when the stored value actually changes; SetValueWithoutNotify never raises.
// Authored calls without an arg receive the new value. Changing the range re-clamps the value and
// raises as SetValue does. A range authored upside down is read the right way up.
//
// Authored fields: "minValue" (0), "maxValue" (1), "value" (0), "wholeNumbers" (false),
// "interactable" (true; display-only bars author false), "onValueChangedCalls" (ValueCall list).
class Slider : public Behaviour {
    PB_COMPONENT(Slider)
public:
    Event<float> onValueChanged;

    void Describe(Fields& f) override;
    // Brings an authored value into the authored range.
    void OnValidate() override;

    float value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;  // 0..1 across the range; 0 for an empty range
    void SetNormalizedValue(float t);

    float minValue() const;
    float maxValue() const;
    void SetMinValue(float min);
    void SetMaxValue(float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    std::vector<ValueCall>& onValueChangedCalls() { return onValueChangedCalls_; }

private:
    float Fit(float value) const;
    // `before` is the value as it read before the change.
    void Store(float value, bool notify, float before);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    std::vector<ValueCall> onValueChangedCalls_;
};

}  // namespace engine
