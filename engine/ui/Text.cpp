/*
 * Registers the label component, binds its authored fields, and drops rich-text markup through the
 * logger's own helper when plain text is asked for.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(Text)

void Text::Describe(Fields& f) {
    f.Field("text", text_);
    f.Field("fontSize", fontSize_);
    f.Field("color", color_);
}

std::string Text::plainText() const { return Log::StripMarkup(text_); }

}  // namespace engine
