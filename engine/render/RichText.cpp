/*
 * Turns marked-up text into runs of one colour and size each. Parse keeps a stack of colours and a
 * stack of sizes whose tops apply to the text being gathered; an opening tag pushes, a closing tag
 * pops. The gathered text must be flushed before either stack changes, because flush takes its
 * style from the tops.
 */
#include "engine/render/RichText.h"

#include <charconv>
#include <utility>

namespace engine {

namespace {

struct NamedColor {
    const char* name;
    Color color;
};

constexpr NamedColor kNames[] = {
    {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}},     {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},         {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}},      {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}}, {"brown", {0.65f, 0.16f, 0.16f, 1}},
};

// Succeeds only when the whole piece is hexadecimal, then scales it to 0..1: "80" is 128, giving
// about 0.502.
bool Hex(std::string_view s, float& out) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = static_cast<float>(v) / 255.0f;
    return true;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Filled apart from out, so a bad digit leaves the caller's colour untouched. With six
        // digits the alpha keeps Color's default.
        Color c;
        if (!Hex(hex.substr(0, 2), c.r) || !Hex(hex.substr(2, 2), c.g) || !Hex(hex.substr(4, 2), c.b)) return false;
        if (hex.size() == 8 && !Hex(hex.substr(6, 2), c.a)) return false;
        out = c;
        return true;
    }
    for (const NamedColor& n : kNames) {
        if (value == n.name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

std::vector<RichText::Run> RichText::Parse(std::string_view text, const Color& color, float size) {
    std::vector<Run> runs;
    std::vector<Color> colors{color};
    std::vector<float> sizes{size};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        // Joins text to the previous run when the style did not really change:
        // "a<color=bad>b</color>c" ends as the single run "abc".
        if (!runs.empty() && runs.back().color == colors.back() && runs.back().size == sizes.back())
            runs.back().text += current;
        else
            runs.push_back({current, colors.back(), sizes.back()});
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                Color c;
                float px = 0;
                // The empty branch leaves known true, so the tag is skipped without a flush and
                // the run goes on.
                if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                } else if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
                    flush();
                    colors.push_back(c);
                } else if (tag.rfind("color=", 0) == 0) {
                    flush();
                    // Pushing a duplicate keeps the stack in step, so the matching </color>
                    // removes this entry and not an outer colour.
                    colors.push_back(colors.back());  // not understood: the colour around it stands
                } else if (tag == "/color") {
                    flush();
                    // The bottom entry is the caller's colour and is never popped, so a stray
                    // closing tag does no harm and back() always exists.
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    const std::string_view v = Unquote(tag.substr(5));
                    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), px);
                    // A size that is malformed, trailed by other characters or not above zero
                    // repeats the current one, again to pair with its </size>.
                    if (ec != std::errc() || end != v.data() + v.size() || !(px > 0)) px = sizes.back();
                    flush();
                    sizes.push_back(px);
                } else if (tag == "/size") {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        // Only the '<' of an unknown tag is added here; scanning resumes right after it. In "<x
        // <b>" the first try reads "x <b", which is unknown, yet the later "<b>" is still
        // recognised and dropped.
        current += text[i];
    }
    flush();
    return runs;
}

}  // namespace engine
