#include "app/InputRecording.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Input.h"

namespace app {

using Json = nlohmann::json;

bool InputRecording::Save(const std::string& path, std::string* error) const {
    Json changes = Json::array();
    InputFrame previous;
    for (size_t i = 0; i < frames.size(); ++i) {
        const InputFrame& f = frames[i];
        Json c = Json::object();
        Json axes = Json::object();
        for (auto& [name, value] : f.axes) {
            auto it = previous.axes.find(name);
            if (it == previous.axes.end() || it->second != value) axes[name] = value;
        }
        for (auto& [name, value] : previous.axes)
            if (!f.axes.count(name)) axes[name] = 0.0f;
        Json down = Json::array(), up = Json::array();
        for (auto& k : f.keys)
            if (!previous.keys.count(k)) down.push_back(k);
        for (auto& k : previous.keys)
            if (!f.keys.count(k)) up.push_back(k);
        Json press = Json::array(), release = Json::array();
        for (auto& b : f.buttons)
            if (!previous.buttons.count(b)) press.push_back(b);
        for (auto& b : previous.buttons)
            if (!f.buttons.count(b)) release.push_back(b);
        if (!axes.empty()) c["axes"] = axes;
        if (!down.empty()) c["down"] = down;
        if (!up.empty()) c["up"] = up;
        if (!press.empty()) c["press"] = press;
        if (!release.empty()) c["release"] = release;
        if (!c.empty()) {
            c["frame"] = i;
            changes.push_back(c);
        }
        previous = f;
    }
    Json doc = {{"scene", scene}, {"seed", seed}, {"fps", fps}, {"frameCount", frames.size()}, {"changes", changes}};
    std::ofstream out(path);
    if (!out) {
        if (error) *error = path + ": cannot be written";
        return false;
    }
    out << doc.dump(1) << '\n';
    if (!out) {
        if (error) *error = path + ": writing failed";
        return false;
    }
    return true;
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = path + ": " + what;
        return false;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot be read");
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("is not a JSON object");
    InputRecording r;
    if (!doc.contains("scene") || !doc["scene"].is_string()) return fail("field \"scene\": expected a string");
    r.scene = doc["scene"].get<std::string>();
    if (!doc.contains("seed") || !doc["seed"].is_number_unsigned()) return fail("field \"seed\": expected a whole number");
    r.seed = doc["seed"].get<uint64_t>();
    if (!doc.contains("fps") || !doc["fps"].is_number_integer() || doc["fps"].get<int>() < 1)
        return fail("field \"fps\": expected a positive whole number");
    r.fps = doc["fps"].get<int>();
    if (!doc.contains("frameCount") || !doc["frameCount"].is_number_unsigned())
        return fail("field \"frameCount\": expected a whole number");
    size_t count = doc["frameCount"].get<size_t>();
    if (count > 100'000'000) return fail("field \"frameCount\": too large");
    if (!doc.contains("changes") || !doc["changes"].is_array()) return fail("field \"changes\": expected a list");
    r.frames.resize(count);
    InputFrame current;
    size_t next = 0;
    size_t index = 0;
    for (auto& c : doc["changes"]) {
        std::string where = "changes item " + std::to_string(index++) + ": ";
        if (!c.is_object() || !c.contains("frame") || !c["frame"].is_number_unsigned())
            return fail(where + "field \"frame\": expected a whole number");
        size_t frame = c["frame"].get<size_t>();
        if (frame >= count || frame < next) return fail(where + "field \"frame\": out of order or past the end");
        for (; next < frame; ++next) r.frames[next] = current;
        if (c.contains("axes")) {
            if (!c["axes"].is_object()) return fail(where + "field \"axes\": expected an object");
            for (auto it = c["axes"].begin(); it != c["axes"].end(); ++it) {
                if (!it->is_number()) return fail(where + "axis \"" + it.key() + "\": expected a number");
                float v = it->get<float>();
                if (v == 0.0f) current.axes.erase(it.key());
                else current.axes[it.key()] = v;
            }
        }
        struct List {
            const char* name;
            std::set<std::string>& set;
            bool add;
        };
        for (const List& list : {List{"down", current.keys, true}, List{"up", current.keys, false},
                                 List{"press", current.buttons, true}, List{"release", current.buttons, false}}) {
            if (!c.contains(list.name)) continue;
            const Json& names = c[list.name];
            if (!names.is_array()) return fail(where + "field \"" + list.name + "\": expected a list");
            for (auto& k : names) {
                if (!k.is_string()) return fail(where + "field \"" + list.name + "\": expected names");
                if (list.add) list.set.insert(k.get<std::string>());
                else list.set.erase(k.get<std::string>());
            }
        }
        r.frames[frame] = current;
        next = frame + 1;
    }
    for (; next < count; ++next) r.frames[next] = current;
    out = std::move(r);
    return true;
}

void InputRecording::Apply(const InputFrame& previous, const InputFrame& next, engine::Input& input) {
    for (auto& [name, value] : previous.axes)
        if (!next.axes.count(name)) input.SetAxis(name, 0);
    for (auto& [name, value] : next.axes) input.SetAxis(name, value);
    for (auto& k : previous.keys)
        if (!next.keys.count(k)) input.SetKey(k, false);
    for (auto& k : next.keys) input.SetKey(k, true);
}

void InputRecording::Apply(size_t index, engine::Input& input) const {
    static const InputFrame none;
    const InputFrame& prev = index > 0 && index - 1 < frames.size() ? frames[index - 1] : none;
    const InputFrame& next = index < frames.size() ? frames[index] : none;
    Apply(prev, next, input);
}

}  // namespace app
