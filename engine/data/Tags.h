#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's tags, from content/build.json. "Untagged" always exists. Until a list is set every
// tag counts as defined, so code-built worlds need no build settings.
class Tags {
public:
    static void SetDefined(std::vector<std::string> tags);
    static bool IsDefined(std::string_view tag);
    static const std::vector<std::string>& defined();  // empty while any tag is accepted
    static void ResetToDefaults();
};

}  // namespace engine
