/*
 * Keeps a number inside a range that may change, and tells listeners when the number moves. The
 * value, range and rounding setters all end in Store, which passes the value through Fit, writes
 * it and, if asked, notifies when it differs from the earlier reading. The range and rounding
 * setters read the value before they change their field, because the same read afterwards would
 * already be fitted to the new limits and no change would show.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"
#include "engine/math/Mathf.h"

namespace engine {

PB_REGISTER_COMPONENT(Slider)

void Slider::Describe(Fields& f) {
    f.Field("minValue", min_);
    f.Field("maxValue", max_);
    f.Field("value", value_);
    f.Field("wholeNumbers", wholeNumbers_);
    f.Field("interactable", interactable_);
    f.Field("onValueChangedCalls", onValueChangedCalls_);
}

void Slider::OnValidate() { value_ = Fit(value_); }

float Slider::minValue() const { return std::min(min_, max_); }
float Slider::maxValue() const { return std::max(min_, max_); }

float Slider::Fit(float value) const {
    float v = Mathf::Clamp(value, minValue(), maxValue());
    return wholeNumbers_ ? std::round(v) : v;
}

float Slider::value() const { return Fit(value_); }

void Slider::Store(float value, bool notify, float before) {
    value_ = Fit(value);
    if (!notify || value_ == before) return;
    // An authored call may destroy this slider, so the event member is touched only if the
    // reference still holds, and the value is passed from a local.
    Ref<Slider> self(this);
    const float now = value_;
    MethodCall::InvokeAll(onValueChangedCalls_, MethodArg(now));
    if (self) onValueChanged.Invoke(now);
}

void Slider::SetValue(float value) { Store(value, true, this->value()); }
void Slider::SetValueWithoutNotify(float value) { Store(value, false, this->value()); }

float Slider::normalizedValue() const {
    float range = maxValue() - minValue();
    return range > 0.0f ? (value() - minValue()) / range : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::LerpUnclamped(minValue(), maxValue(), Mathf::Clamp01(t)));
}

void Slider::SetMinValue(float min) {
    float v = value();
    min_ = min;
    Store(v, true, v);
}

void Slider::SetMaxValue(float max) {
    float v = value();
    max_ = max;
    Store(v, true, v);
}

void Slider::SetWholeNumbers(bool whole) {
    float v = value();
    wholeNumbers_ = whole;
    Store(v, true, v);
}

}  // namespace engine
