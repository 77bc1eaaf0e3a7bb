#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/math/MathTypes.h"

namespace engine {

// A UI label. The text is kept exactly as written, rich-text markup included
// ("<color=red>3</color>/10"); the window renders the markup, plainText() drops it.
// Authored fields: "text", "fontSize" (default 14), "color" (default white).
class Text : public Behaviour {
    PB_COMPONENT(Text)
public:
    void Describe(Fields& f) override;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    std::string plainText() const;
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    Color color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

private:
    std::string text_;
    int fontSize_ = 14;
    Color color_;
};

}  // namespace engine
