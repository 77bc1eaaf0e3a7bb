/*
 * Registers the component with the engine and describes its two numbers and its click method by
 * name.
 */
#include "game/companion/OnClickFiru.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"

PB_REGISTER_COMPONENT(OnClickFiru)

void OnClickFiru::Describe(engine::Fields& f) {
    f.Field("timer", timer);
    f.Field("waitTime", waitTime);
    f.Method("OnButtonClick", &OnClickFiru::OnButtonClick);
}
