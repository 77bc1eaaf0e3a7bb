/*
 * Keeps one process-wide tag list in a function-local static, where an empty list means none has
 * been set. SetDefined inserts a missing "Untagged" first, so even an empty input stores a
 * non-empty list.
 */
#include "engine/data/Tags.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> tags;
    return tags;
}
}  // namespace

void Tags::SetDefined(std::vector<std::string> tags) {
    if (std::find(tags.begin(), tags.end(), "Untagged") == tags.end()) tags.insert(tags.begin(), "Untagged");
    List() = std::move(tags);
}

bool Tags::IsDefined(std::string_view tag) {
    const auto& list = List();
    return list.empty() ? !tag.empty() : std::find(list.begin(), list.end(), tag) != list.end();
}

const std::vector<std::string>& Tags::defined() { return List(); }

void Tags::ResetToDefaults() { List().clear(); }

}  // namespace engine
