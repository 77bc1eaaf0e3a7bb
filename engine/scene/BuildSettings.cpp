/*
 * Turns a JSON document into the scene list, tags, layer names, collision masks and navigation
 * defaults, and installs the layers and tags in the engine. Parse works on a local BuildSettings
 * and hands it over only on success; inside, a failed check throws Problem, which becomes the
 * error text at the end. Section order matters: navigation is read before scenes, which start from
 * its defaults, and layers before collisions, which refer to them by name. Load puts file reading
 * in front of Parse, and Apply pushes the result into the global Layers and Tags.
 */
#include "engine/scene/BuildSettings.h"

#include <algorithm>
#include <map>

#include "engine/core/Layers.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Fields.h"
#include "engine/data/Tags.h"

namespace engine {

namespace {

// A type of its own, so that Parse turns just these failures into error text and lets other
// exceptions pass to its caller.
class Problem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Overwrites only the keys that are present, so the values already in nav act as defaults. It may
// throw after changing some of them, which is why callers pass settings they discard on failure.
void ReadNavigation(const Json& v, NavigationSettings& nav, const std::string& where) {
    if (!v.is_object()) throw Problem(where + ": expected an object, got " + detail::JsonKindName(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
        float* slot = it.key() == "agentRadius"   ? &nav.agentRadius
                      : it.key() == "agentHeight" ? &nav.agentHeight
                      : it.key() == "maxSlope"    ? &nav.maxSlope
                      : it.key() == "stepHeight"  ? &nav.stepHeight
                                                  : nullptr;
        if (!slot) throw Problem(where + ": unknown key " + Quote(it.key()));
        float value = 0;
        // The value goes through a local, so a refused number never reaches the setting.
        if (!detail::ReadFiniteFloat(*it, value) || value < 0)
            throw Problem(where + ": " + Quote(it.key()) + ": expected a number from 0, got " + detail::JsonKindName(*it));
        *slot = value;
    }
}

// The engine's built-in layer names, which a file may add to or rename.
const std::pair<int, const char*> kBuiltInLayers[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"},
                                                      {4, "Water"}, {5, "UI"}};

// Names from the file win over built-in ones, but a renamed built-in still answers to its old
// name: with "Player" at 0, both "Player" and "Default" give 0. Returns -1 for an unknown name.
int LayerByName(const BuildSettings& s, const std::string& name) {
    for (auto& [index, n] : s.layers)
        if (n == name) return index;
    for (auto& [index, n] : kBuiltInLayers)
        if (name == n) return index;
    return -1;
}

// The reverse lookup, used for error messages. An index without a name, such as 7, comes back as
// "7".
std::string LayerName(const BuildSettings& s, int layer) {
    for (auto& [index, n] : s.layers)
        if (index == layer) return n;
    for (auto& [index, n] : kBuiltInLayers)
        if (index == layer) return n;
    return std::to_string(layer);
}

}  // namespace

// All bits set means every layer collides with every other, which is what stays when the document
// has no "collisions" block.
BuildSettings::BuildSettings() { collides.fill(0xFFFFFFFFu); }

bool BuildSettings::Parse(const Json& doc, const std::string& display, BuildSettings& out, std::string& error) {
    BuildSettings s;
    try {
        if (!doc.is_object()) throw Problem("expected an object, got " + detail::JsonKindName(doc));
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "scenes" && it.key() != "tags" && it.key() != "layers" && it.key() != "collisions" &&
                it.key() != "navigation")
                throw Problem("unknown key " + Quote(it.key()));

        // The defaults first: a scene's own navigation block overrides them key by key.
        if (auto nav = doc.find("navigation"); nav != doc.end()) ReadNavigation(*nav, s.navigation, "\"navigation\"");

        auto scenes = doc.find("scenes");
        if (scenes == doc.end() || !scenes->is_array()) throw Problem("\"scenes\": expected the list of scenes in build order");
        for (size_t i = 0; i < scenes->size(); ++i) {
            const Json& e = (*scenes)[i];
            std::string where = "scene " + std::to_string(i);
            if (e.is_string()) {
                // The short form: "Arena" becomes scenes/Arena.json with no navigation of its own.
                s.scenes.push_back({e.get<std::string>(), "scenes/" + e.get<std::string>() + ".json", std::nullopt});
                continue;
            }
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
                throw Problem(where + ": expected {\"name\": ...}, got " + detail::JsonKindName(e));
            Scene scene;
            scene.name = e["name"].get<std::string>();
            where = "scene " + Quote(scene.name);
            // The default path, replaced below when the entry has a "file" key.
            scene.file = "scenes/" + scene.name + ".json";
            for (auto it = e.begin(); it != e.end(); ++it) {
                if (it.key() == "name") continue;
                if (it.key() == "file") {
                    if (!it->is_string()) throw Problem(where + ": \"file\": expected a path");
                    std::string normalized, pathError;
                    if (!ContentPath::Normalize(it->get<std::string>(), normalized, pathError))
                        throw Problem(where + ": \"file\": " + pathError);
                    scene.file = normalized;
                } else if (it.key() == "navigation") {
                    // Starts from a copy of the defaults, so a block that sets only maxSlope keeps
                    // the other three. The scene then stores a complete set, and NavigationFor has
                    // nothing to merge.
                    NavigationSettings nav = s.navigation;
                    ReadNavigation(*it, nav, where + ": \"navigation\"");
                    scene.navigation = nav;
                } else {
                    throw Problem(where + ": unknown key " + Quote(it.key()));
                }
            }
            if (scene.name.empty()) throw Problem(where + ": a scene needs a name");
            // The new scene is not in the list yet, so a match is always an earlier entry.
            if (s.IndexOf(scene.name) >= 0) throw Problem(where + ": listed twice");
            s.scenes.push_back(std::move(scene));
        }

        if (auto tags = doc.find("tags"); tags != doc.end()) {
            if (!tags->is_array()) throw Problem("\"tags\": expected a list of names");
            for (auto& t : *tags) {
                if (!t.is_string() || t.get<std::string>().empty()) throw Problem("\"tags\": expected names, got " + detail::JsonKindName(t));
                s.tags.push_back(t.get<std::string>());
            }
        }

        if (auto layers = doc.find("layers"); layers != doc.end()) {
            if (!layers->is_object()) throw Problem("\"layers\": expected {\"name\": index}");
            for (auto it = layers->begin(); it != layers->end(); ++it) {
                // The integer test comes first, so 3.0 is refused. The range is checked on 64 bits
                // because narrowing first could turn 4294967296 into a valid-looking 0.
                if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
                    throw Problem("\"layers\": " + Quote(it.key()) + ": expected an index 0..31, got " + detail::JsonKindName(*it));
                int index = static_cast<int>(it->get<int64_t>());
                for (auto& [other, name] : s.layers)
                    if (other == index) throw Problem("\"layers\": " + Quote(it.key()) + " and " + Quote(name) + " share index " + std::to_string(index));
                s.layers.emplace_back(index, it.key());
            }
        }

        if (auto col = doc.find("collisions"); col != doc.end()) {
            if (!col->is_object()) throw Problem("\"collisions\": expected {\"layer\": [layers it collides with]}");
            // Holds only the layers that have a list of their own. A missing entry allows every
            // layer, while an empty list allows none.
            std::map<int, uint32_t> lists;
            for (auto it = col->begin(); it != col->end(); ++it) {
                int a = LayerByName(s, it.key());
                if (a < 0) throw Problem("\"collisions\": unknown layer " + Quote(it.key()));
                if (!it->is_array()) throw Problem("\"collisions\": " + Quote(it.key()) + ": expected a list of layer names");
                uint32_t mask = 0;
                for (auto& n : *it) {
                    int b = n.is_string() ? LayerByName(s, n.get<std::string>()) : -1;
                    if (b < 0) throw Problem("\"collisions\": " + Quote(it.key()) + ": unknown layer " + (n.is_string() ? Quote(n.get<std::string>()) : detail::JsonKindName(n)));
                    // The shift stays within 0..31, since both the file's indexes and the built-in
                    // ones do. A list of "Default" and "Water" gives bits 0 and 4, a mask of 17.
                    mask |= 1u << b;
                }
                lists[a] = mask;
            }
            auto nameOf = [&](int layer) { return LayerName(s, layer); };
            // A contradiction needs two lists: if a names b and b has a list without a, the file
            // is refused. A layer with no list has no say here.
            for (auto& [a, mask] : lists)
                for (int b = 0; b < 32; ++b)
                    if ((mask >> b) & 1u)
                        if (auto other = lists.find(b); other != lists.end() && !((other->second >> a) & 1u))
                            throw Problem("\"collisions\": " + Quote(nameOf(a)) + " lists " + Quote(nameOf(b)) + " but " +
                                          Quote(nameOf(b)) + " does not list " + Quote(nameOf(a)));
            // Builds a full row for each layer; a pair collides only if neither side's list rules
            // it out. If layer 5 alone has a list, and it names just layer 0, row 5 becomes 1, row
            // 0 keeps bit 5, and every other row loses it. Both sides are tested for every pair,
            // so the table is symmetric.
            for (int a = 0; a < 32; ++a) {
                uint32_t row = 0;
                for (int b = 0; b < 32; ++b) {
                    auto la = lists.find(a), lb = lists.find(b);
                    bool allowA = la == lists.end() || ((la->second >> b) & 1u);
                    bool allowB = lb == lists.end() || ((lb->second >> a) & 1u);
                    if (allowA && allowB) row |= 1u << b;
                }
                s.collides[a] = row;
            }
        }
    } catch (const Problem& p) {
        error = display + ": " + p.what();
        return false;
    }
    // The only write to out, so a failed parse leaves the caller's settings as they were.
    out = std::move(s);
    return true;
}

bool BuildSettings::Load(std::string_view path, BuildSettings& out, std::string& error) {
    Json doc;
    std::string normalized;
    // Returning here leaves out untouched, as a failed Parse does.
    if (!ContentPath::ReadJson(path, doc, normalized, error)) return false;
    return Parse(doc, ContentPath::Display(normalized), out, error);
}

void BuildSettings::Apply() const {
    // The reset comes first because it would otherwise undo the names and pairs set below.
    Layers::ResetToDefaults();
    for (auto& [index, name] : layers) Layers::SetName(index, name);
    // Starting b at a visits each pair once, a layer with itself included. Only half of the table
    // is read, which relies on the symmetry that Parse and the constructor provide.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) Layers::SetCollide(a, b, (collides[a] >> b) & 1u);
    // An empty list means the engine's default tags, not a game without tags.
    if (tags.empty()) Tags::ResetToDefaults();
    else Tags::SetDefined(tags);
}

// The position in scenes is the build index. The first match wins, and -1 means there is none.
int BuildSettings::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

// Points into the scenes vector, so the result is valid only until that list changes or the
// settings are replaced.
const BuildSettings::Scene* BuildSettings::Find(std::string_view name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &scenes[static_cast<size_t>(i)];
}

// An index out of range, including the -1 from IndexOf, gets the defaults instead of an error.
NavigationSettings BuildSettings::NavigationFor(int buildIndex) const {
    if (buildIndex >= 0 && buildIndex < static_cast<int>(scenes.size()) && scenes[static_cast<size_t>(buildIndex)].navigation)
        return *scenes[static_cast<size_t>(buildIndex)].navigation;
    return navigation;
}

}  // namespace engine
