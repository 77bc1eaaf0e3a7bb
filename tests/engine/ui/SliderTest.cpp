/*
 * Drives a slider through its setters and records what it reports, to pin down when a change is
 * announced and with which value. Listeners come in two kinds, callbacks added in code and
 * authored calls that name a target and a method, and both are skipped by the silent setter. The
 * range matters to the order of calls: it starts at 0 to 1, so a test that needs larger values
 * widens it first.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace engine {
namespace {

class VolumeSetting : public Behaviour {
    PB_COMPONENT(VolumeSetting)
public:
    // Publishes the method under the name that an authored call uses to find it.
    void Describe(Fields& f) override { f.Method("OnSoundValueChange", &VolumeSetting::OnSoundValueChange); }
    void OnSoundValueChange(float v) { heard.push_back(v); }
    std::vector<float> heard;
};
PB_REGISTER_COMPONENT(VolumeSetting)

struct SliderTest : ::testing::Test {
    SliderTest() {
        slider = world.CreateGameObject("volume")->AddComponent<Slider>();
        // Keeps the notifications in order, so a test can check both how many there were and what
        // each carried.
        slider->onValueChanged.Add("record", [this](float v) { raised.push_back(v); });
    }
    World world;
    Slider* slider = nullptr;
    std::vector<float> raised;
};

TEST_F(SliderTest, SetWithoutNotifyRaisesNothingAndSetRaisesOnceOnAChange) {
    slider->SetValueWithoutNotify(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_TRUE(raised.empty());
    slider->SetValue(0.6f);
    EXPECT_EQ(raised, (std::vector<float>{0.6f}));
    slider->SetValue(0.6f);  // no change
    // Change is judged after clamping: 1.5 becomes 1, which differs from 0.6 and raises; 2 also
    // becomes 1, which is already the value, and stays silent.
    slider->SetValue(1.5f);  // reads 1
    slider->SetValue(2.0f);  // still 1: no change
    EXPECT_EQ(raised, (std::vector<float>{0.6f, 1.0f}));
}

TEST_F(SliderTest, ValueIsClampedToItsRange) {
    struct Case {
        float min, max, set, reads;
    };
    // NaN falls to the lower end, 10 in a range of 10 to 20. With the ends reversed, 0.5 lies
    // between them and reads back unchanged.
    const Case cases[] = {
        {0, 1, -0.5f, 0}, {0, 1, 0.25f, 0.25f}, {0, 500, 750, 500}, {10, 20, std::nanf(""), 10}, {1, 0, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " set " + std::to_string(c.set));
        // One slider serves all the cases and carries its range over from the one before. The
        // tested value is therefore set last, once both new ends are in place.
        slider->SetValueWithoutNotify(c.min);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.reads);
    }
}

TEST_F(SliderTest, NarrowingTheRangeReClampsAndRaises) {
    slider->SetMaxValue(100.0f);
    slider->SetValue(80.0f);
    // Drops what was recorded during the setup, leaving just the notification caused by the
    // narrowing.
    raised.clear();
    slider->SetMaxValue(50.0f);
    EXPECT_FLOAT_EQ(slider->value(), 50.0f);
    EXPECT_EQ(raised, (std::vector<float>{50.0f}));
    slider->SetMaxValue(60.0f);  // the value still fits: nothing to raise
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(SliderTest, AuthoredCallWithoutArgReceivesTheNewValue) {
    auto* options = world.CreateGameObject("options")->AddComponent<VolumeSetting>();
    // The target is the object, not the component that has the method, so the call must look
    // through the object's components. The empty braces leave the argument unset, and the slider's
    // value takes its place.
    slider->onValueChangedCalls().push_back(ValueCall{{Ref<Object>(&options->gameObject()), "OnSoundValueChange", {}}});
    slider->SetValue(0.75f);
    slider->SetValueWithoutNotify(0.1f);
    EXPECT_EQ(options->heard, (std::vector<float>{0.75f}));
}

TEST_F(SliderTest, WholeNumbersRound) {
    slider->SetMaxValue(10.0f);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    // Computed from the rounded value: 4 of 10 gives 0.4, where the raw 3.6 would give 0.36.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
}

}  // namespace
}  // namespace engine
