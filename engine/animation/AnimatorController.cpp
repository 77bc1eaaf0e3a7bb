/*
 * Reads an animator controller from JSON text and checks it completely before handing it out. Load
 * reads and parses the file, FromJson passes the JSON to the parser class, and the parser fills
 * parameters first and layers second, turning names into indices as it goes. A fault anywhere
 * writes one message with file name and place and yields a null pointer, so a caller does not see
 * a half-filled controller. The lookups at the end serve the parser by name and give the same
 * indices by hash.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The words carry their article so that they fit straight after "got" in the error messages.
const char* JsonTypeName(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "a bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

// True just for whole numbers that fit an int, so that a following get<int>() cannot cut anything
// off. The library keeps non-negative literals as unsigned, hence the two range checks: 3000000000
// is above INT_MAX and fails, -5 takes the signed branch and passes. A literal such as 2.0 is
// stored as a float and fails as well.
bool IsInt(const json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
        auto v = value.get<std::int64_t>();
        return v >= INT_MIN && v <= INT_MAX;
    }
    return false;
}

}  // namespace

// Walks the JSON once, filling a controller; the first fault wins and stops the walk.
class AnimatorControllerParser {
public:
    // The file name is kept as a reference, so the string must outlive the parser. A null error
    // pointer is allowed; the faults then show just in the null result.
    AnimatorControllerParser(const std::string& fileName, std::string* error) : file_(fileName), error_(error) {}

    std::unique_ptr<AnimatorController> Parse(const json& root) {
        auto controller = std::unique_ptr<AnimatorController>(new AnimatorController());
        controller->fileName_ = file_;
        out_ = controller.get();
        if (!root.is_object()) {
            Fail("", std::string("expected an object at the top, got ") + JsonTypeName(root));
            return nullptr;
        }
        // The order matters: states and conditions look up parameters by name while layers are
        // read, so the parameter list has to be complete by then. The || stops at the first step
        // that fails, which keeps its message from being overwritten by a later one.
        if (!CheckKeys(root, "", {"parameters", "layers"}) || !ParseParameters(root) || !ParseLayers(root))
            return nullptr;
        return controller;
    }

private:
    // Returns false so that a caller can report and leave in one statement, as in "return
    // Fail(...)". The where text brings its own trailing colon and space, and is empty for faults
    // at the top level.
    bool Fail(const std::string& where, const std::string& message) {
        if (error_) *error_ = file_ + ": " + where + message;
        return false;
    }
    bool FieldFail(const std::string& where, std::string_view field, const std::string& message) {
        return Fail(where, "field " + Quote(field) + ": " + message);
    }

    bool CheckKeys(const json& object, const std::string& where, std::initializer_list<const char*> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string& key = it.key();
            // Keys that begin with an underscore are skipped, which leaves room for notes such as
            // "_comment" in the file. The test for an empty key comes first because an empty
            // string has no character to compare; such a key is then reported as unknown.
            if (!key.empty() && key[0] == '_') continue;
            bool found = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
            if (found) continue;
            std::string list;
            for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            return FieldFail(where, key, "unknown field (known: " + list + ")");
        }
        return true;
    }

    // Each getter leaves `out` alone when the field is absent and not required.
    bool GetString(const json& object, const char* field, const std::string& where, bool required,
                   std::string& out) {
        auto it = object.find(field);
        if (it == object.end()) return required ? FieldFail(where, field, "missing, expected a string") : true;
        if (!it->is_string()) return FieldFail(where, field, std::string("expected a string, got ") + JsonTypeName(*it));
        out = it->get<std::string>();
        // Just required strings must have content. An optional field may come back empty, so
        // callers that must tell an absent field from "" ask the object with contains().
        if (required && out.empty()) return FieldFail(where, field, "must not be empty");
        return true;
    }

    bool GetNumber(const json& object, const char* field, const std::string& where, bool required, double& out) {
        auto it = object.find(field);
        if (it == object.end()) return required ? FieldFail(where, field, "missing, expected a number") : true;
        if (!it->is_number()) return FieldFail(where, field, std::string("expected a number, got ") + JsonTypeName(*it));
        double v = it->get<double>();
        if (!std::isfinite(v)) return FieldFail(where, field, "expected a finite number");
        out = v;
        return true;
    }

    bool GetBool(const json& object, const char* field, const std::string& where, bool& out) {
        auto it = object.find(field);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return FieldFail(where, field, std::string("expected a bool, got ") + JsonTypeName(*it));
        out = it->get<bool>();
        return true;
    }

    // A null result has two meanings, and ok tells them apart: true when an optional array is
    // absent, false when a fault has been reported. Callers have to look at ok before they go on
    // without a list. The returned pointer refers into the JSON passed in and lives no longer than
    // that.
    const json* GetArray(const json& object, const char* field, const std::string& where, bool required, bool& ok) {
        ok = true;
        auto it = object.find(field);
        if (it == object.end()) {
            if (required) ok = FieldFail(where, field, "missing, expected an array");
            return nullptr;
        }
        if (!it->is_array()) {
            ok = FieldFail(where, field, std::string("expected an array, got ") + JsonTypeName(*it));
            return nullptr;
        }
        return &*it;
    }

    bool ExpectObject(const json& value, const std::string& where) {
        if (value.is_object()) return true;
        return Fail(where, std::string("expected an object, got ") + JsonTypeName(value));
    }

    bool ParseParameters(const json& root) {
        bool ok = true;
        const json* list = GetArray(root, "parameters", "", false, ok);
        if (!list) return ok;
        for (size_t i = 0; i < list->size(); ++i) {
            const json& p = (*list)[i];
            // Messages point at the entry by its index until the name has been read, and by its
            // name from then on, which is easier to find in a long file.
            std::string where = "parameters[" + std::to_string(i) + "]: ";
            if (!ExpectObject(p, where)) return false;
            AnimatorController::Parameter param;
            if (!GetString(p, "name", where, true, param.name)) return false;
            where = "parameter " + Quote(param.name) + ": ";
            if (!CheckKeys(p, where, {"name", "type", "default"})) return false;
            std::string type;
            if (!GetString(p, "type", where, true, type)) return false;
            if (type == "bool") param.type = AnimatorController::ParameterType::Bool;
            else if (type == "int") param.type = AnimatorController::ParameterType::Int;
            else if (type == "float") param.type = AnimatorController::ParameterType::Float;
            else if (type == "trigger") param.type = AnimatorController::ParameterType::Trigger;
            else return FieldFail(where, "type", "expected one of bool, int, float, trigger, got " + Quote(type));
            // The default must match the declared type, so the type is settled first. A trigger
            // takes a bool here, as a bool parameter does: {"type": "trigger", "default": true} is
            // accepted and stored in defaultBool. Without a default the member keeps its initial
            // value.
            if (auto it = p.find("default"); it != p.end()) {
                switch (param.type) {
                    case AnimatorController::ParameterType::Bool:
                    case AnimatorController::ParameterType::Trigger:
                        if (!it->is_boolean()) return FieldFail(where, "default", std::string("expected a bool, got ") + JsonTypeName(*it));
                        param.defaultBool = it->get<bool>();
                        break;
                    case AnimatorController::ParameterType::Int:
                        if (!IsInt(*it)) return FieldFail(where, "default", "expected an integer");
                        param.defaultInt = it->get<int>();
                        break;
                    case AnimatorController::ParameterType::Float: {
                        double v = 0;
                        if (!GetNumber(p, "default", where, true, v)) return false;
                        param.defaultFloat = static_cast<float>(v);
                        break;
                    }
                }
            }
            param.nameHash = AnimatorController::StringToHash(param.name);
            // Parameters can be addressed by name or by hash, so both must be unique.
            // FindParameterByHash returns the first match; with two equal hashes the second
            // parameter could not be reached by id, so the file is refused and the author asked to
            // rename one.
            for (auto& other : out_->parameters_) {
                if (other.name == param.name) return Fail(where, "defined twice");
                if (other.nameHash == param.nameHash)
                    return Fail(where, "has the same id as parameter " + Quote(other.name) + "; rename one");
            }
            out_->parameters_.push_back(std::move(param));
        }
        return true;
    }

    bool ParseLayers(const json& root) {
        bool ok = true;
        const json* list = GetArray(root, "layers", "", true, ok);
        if (!list) return ok;
        if (list->empty()) return FieldFail("", "layers", "needs at least one layer");
        for (size_t i = 0; i < list->size(); ++i) {
            const json& l = (*list)[i];
            std::string where = "layers[" + std::to_string(i) + "]: ";
            if (!ExpectObject(l, where)) return false;
            AnimatorController::Layer layer;
            if (!GetString(l, "name", where, true, layer.name)) return false;
            where = "layer " + Quote(layer.name) + ": ";
            // The layer being read is not in layers_ yet, so a match here is an earlier layer with
            // the same name.
            if (out_->FindLayer(layer.name) >= 0) return Fail(where, "defined twice");
            if (!CheckKeys(l, where, {"name", "defaultState", "states", "transitions"})) return false;
            if (!ParseLayer(l, where, layer)) return false;
            out_->layers_.push_back(std::move(layer));
        }
        return true;
    }

    // Works in three passes: the states, then the written transitions, then the transitions made
    // from each "next". The later passes need all state names, since they store indices into
    // layer.states. Those indices hold because no state is added or moved after the first pass.
    bool ParseLayer(const json& l, const std::string& where, AnimatorController::Layer& layer) {
        bool ok = true;
        const json* states = GetArray(l, "states", where, true, ok);
        if (!states) return ok;
        if (states->empty()) return FieldFail(where, "states", "needs at least one state");
        // Names first, so that "next" may name a state written further down.
        std::vector<std::string> nexts;
        for (size_t i = 0; i < states->size(); ++i) {
            const json& s = (*states)[i];
            std::string stateWhere = where + "states[" + std::to_string(i) + "]: ";
            if (!ExpectObject(s, stateWhere)) return false;
            AnimatorController::State state;
            if (!GetString(s, "name", stateWhere, true, state.name)) return false;
            stateWhere = where + "state " + Quote(state.name) + ": ";
            if (state.name == "Any") return Fail(stateWhere, "\"Any\" is reserved for transitions from any state");
            state.nameHash = AnimatorController::StringToHash(state.name);
            // State hashes must differ just within one layer, as the check runs over this layer's
            // states. The same state name may appear in two layers.
            for (auto& other : layer.states) {
                if (other.name == state.name) return Fail(stateWhere, "defined twice in the layer");
                if (other.nameHash == state.nameHash)
                    return Fail(stateWhere, "has the same id as state " + Quote(other.name) + "; rename one");
            }
            std::string next;
            if (!ParseState(s, stateWhere, state, next)) return false;
            // Pushed for each state, also when it is empty, so that nexts[i] belongs to
            // layer.states[i] in the last pass.
            nexts.push_back(std::move(next));
            layer.states.push_back(std::move(state));
        }

        std::string defaultName;
        if (!GetString(l, "defaultState", where, false, defaultName)) return false;
        // Asks for the key and not for a non-empty name, so "defaultState": "" is looked up, not
        // found and refused. When the key is absent, the layer keeps its initial defaultState.
        if (l.contains("defaultState")) {
            layer.defaultState = layer.FindState(defaultName);
            if (layer.defaultState < 0) return FieldFail(where, "defaultState", "no state " + Quote(defaultName) + " in the layer");
        }

        const json* transitions = GetArray(l, "transitions", where, false, ok);
        if (!ok) return false;
        if (transitions) {
            for (size_t i = 0; i < transitions->size(); ++i) {
                AnimatorController::Transition t;
                if (!ParseTransition((*transitions)[i], where + "transitions[" + std::to_string(i) + "]", layer, t))
                    return false;
                // Transitions from "Any" have no source state to hang on and go into the layer's
                // own list. This test must come first, because kAnyState is a marker and not an
                // index into layer.states.
                if (t.from == AnimatorController::kAnyState) layer.anyStateTransitions.push_back(std::move(t));
                else layer.states[t.from].transitions.push_back(std::move(t));
            }
        }

        // "next" is shorthand for a transition without conditions at exit time 1: "next": "Idle"
        // in state "Hit" gives the same as {"from": "Hit", "to": "Idle", "exitTime": 1} under
        // "transitions". It is added after the written transitions and so stands last in the
        // state's list.
        for (size_t i = 0; i < nexts.size(); ++i) {
            if (nexts[i].empty()) continue;
            int to = layer.FindState(nexts[i]);
            if (to < 0)
                return FieldFail(where + "state " + Quote(layer.states[i].name) + ": ", "next",
                                 "no state " + Quote(nexts[i]) + " in the layer");
            AnimatorController::Transition t;
            t.from = static_cast<int>(i);
            t.to = to;
            t.hasExitTime = true;
            t.exitTime = 1.0f;
            layer.states[i].transitions.push_back(std::move(t));
        }
        return true;
    }

    // Fills everything about a state except its name and hash, which ParseLayer has already set.
    // The "next" name goes back as text, because the state it names may not have been read yet.
    bool ParseState(const json& s, const std::string& where, AnimatorController::State& state, std::string& next) {
        if (!CheckKeys(s, where, {"name", "length", "loop", "speed", "speedParameter", "events", "next"})) return false;
        double length = 0;
        if (!GetNumber(s, "length", where, true, length)) return false;
        // Zero is accepted, so code that divides by a state's length has to allow for it.
        if (length < 0) return FieldFail(where, "length", "must not be negative");
        state.length = static_cast<float>(length);
        if (!GetBool(s, "loop", where, state.loop)) return false;
        double speed = 1.0;
        if (!GetNumber(s, "speed", where, false, speed)) return false;
        if (speed < 0) return FieldFail(where, "speed", "must not be negative");
        state.speed = static_cast<float>(speed);

        std::string speedParam;
        if (!GetString(s, "speedParameter", where, false, speedParam)) return false;
        if (s.contains("speedParameter")) {
            // The state keeps the parameter's index, not its name. The float check right after it
            // can index parameters_ without a range test because a negative result has already
            // left the function.
            state.speedParameter = out_->FindParameter(speedParam);
            if (state.speedParameter < 0) return FieldFail(where, "speedParameter", "unknown parameter " + Quote(speedParam));
            if (out_->parameters_[state.speedParameter].type != AnimatorController::ParameterType::Float)
                return FieldFail(where, "speedParameter", "parameter " + Quote(speedParam) + " is not a float");
        }
        if (!GetString(s, "next", where, false, next)) return false;
        // ParseLayer reads an empty name as "no next", so a written "" would be dropped without a
        // word if it were not refused here.
        if (s.contains("next") && next.empty()) return FieldFail(where, "next", "must not be empty");

        bool ok = true;
        const json* events = GetArray(s, "events", where, false, ok);
        if (!ok) return false;
        if (events) {
            for (size_t i = 0; i < events->size(); ++i) {
                const json& e = (*events)[i];
                std::string eventWhere = where + "events[" + std::to_string(i) + "]: ";
                if (!ExpectObject(e, eventWhere)) return false;
                if (!CheckKeys(e, eventWhere, {"time", "method", "arg"})) return false;
                AnimatorController::Event event;
                double time = 0;
                if (!GetNumber(e, "time", eventWhere, true, time)) return false;
                // Both ends are allowed: in a state of length 2.5, events at 0 and at 2.5 pass and
                // one at 2.6 is refused. The values are compared as doubles, before they are
                // narrowed to float, so rounding cannot push an event at the very end past the
                // length.
                if (time < 0 || time > length)
                    return FieldFail(eventWhere, "time", "must lie within the state's length 0.." + FormatNumber(length));
                event.time = static_cast<float>(time);
                if (!GetString(e, "method", eventWhere, true, event.method)) return false;
                // How the number is written decides its type: "arg": 3 becomes an int and "arg":
                // 3.0 a float. A whole number too large for an int, such as 3000000000, fits
                // neither branch and is refused, not rounded to a float. Without "arg" the
                // optional stays empty.
                if (auto it = e.find("arg"); it != e.end()) {
                    if (it->is_string()) event.arg = it->get<std::string>();
                    else if (IsInt(*it)) event.arg = it->get<int>();
                    else if (it->is_number_float()) event.arg = static_cast<float>(it->get<double>());
                    else return FieldFail(eventWhere, "arg", std::string("expected an int, a float or a string, got ") + JsonTypeName(*it));
                }
                state.events.push_back(std::move(event));
            }
            // Events may be written in any order and are stored by time. The sort is stable, so
            // events at the same time keep their order in the file: times 0.5, 0.2, 0.5 become
            // 0.2, then the first 0.5, then the second.
            std::stable_sort(state.events.begin(), state.events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        return true;
    }

    bool ParseTransition(const json& t, const std::string& label, const AnimatorController::Layer& layer,
                         AnimatorController::Transition& out) {
        // The label arrives without a colon so that the two state names can be put between it and
        // the colon once they are known, as in: transitions[0] ("Idle" -> "Run"). Messages before
        // that point carry the index alone.
        std::string where = label + ": ";
        if (!ExpectObject(t, where)) return false;
        std::string from, to;
        if (!GetString(t, "from", where, true, from)) return false;
        if (!GetString(t, "to", where, true, to)) return false;
        where = label + " (" + Quote(from) + " -> " + Quote(to) + "): ";
        if (!CheckKeys(t, where, {"from", "to", "conditions", "hasExitTime", "exitTime", "allowSelf", "except"}))
            return false;
        // "Any" cannot be mistaken for a real state, since ParseLayer refuses a state of that
        // name. It is understood as a source only; as a target it is looked up like any other name
        // and not found.
        if (from == "Any") {
            out.from = AnimatorController::kAnyState;
        } else {
            out.from = layer.FindState(from);
            if (out.from < 0) return FieldFail(where, "from", "no state " + Quote(from) + " in the layer");
        }
        out.to = layer.FindState(to);
        if (out.to < 0) return FieldFail(where, "to", "no state " + Quote(to) + " in the layer");

        double exitTime = 1.0;
        if (!GetNumber(t, "exitTime", where, false, exitTime)) return false;
        if (exitTime < 0) return FieldFail(where, "exitTime", "must not be negative");
        out.exitTime = static_cast<float>(exitTime);
        // Writing an exit time switches it on, and an explicit "hasExitTime" read afterwards has
        // the last word. So {"exitTime": 0.8} waits for 0.8, {"hasExitTime": true} alone uses 1.0,
        // and {"exitTime": 0.8, "hasExitTime": false} has no exit time. The order of these two
        // lines is what gives the explicit flag its precedence.
        out.hasExitTime = t.contains("exitTime");
        if (!GetBool(t, "hasExitTime", where, out.hasExitTime)) return false;
        if (!GetBool(t, "allowSelf", where, out.allowSelf)) return false;

        bool ok = true;
        // The field is refused on an ordinary transition even when its array is empty, since the
        // source is tested before the names are read. The names become state indices in the order
        // written.
        if (const json* except = GetArray(t, "except", where, false, ok)) {
            if (out.from != AnimatorController::kAnyState)
                return FieldFail(where, "except", "only applies to transitions from \"Any\"");
            for (size_t i = 0; i < except->size(); ++i) {
                const json& name = (*except)[i];
                if (!name.is_string())
                    return FieldFail(where, "except", "expected state names, got " + std::string(JsonTypeName(name)));
                int index = layer.FindState(name.get<std::string>());
                if (index < 0) return FieldFail(where, "except", "no state " + Quote(name.get<std::string>()) + " in the layer");
                out.except.push_back(index);
            }
        }
        // Needed after the block because a wrongly typed "except" also gives a null pointer, and
        // the next GetArray call would set ok back to true and lose the fault.
        if (!ok) return false;

        if (const json* conditions = GetArray(t, "conditions", where, false, ok)) {
            for (size_t i = 0; i < conditions->size(); ++i) {
                AnimatorController::Condition c;
                if (!ParseCondition((*conditions)[i], where + "conditions[" + std::to_string(i) + "]: ", c)) return false;
                out.conditions.push_back(c);
            }
        }
        if (!ok) return false;
        // Checked last, when both the conditions and the final value of hasExitTime are known. An
        // empty "conditions" array counts as none.
        if (out.conditions.empty() && !out.hasExitTime)
            return Fail(where, "needs conditions or an exit time, or it would be taken every frame");
        return true;
    }

    // Resolves the parameter first, because its type decides which modes are allowed and whether a
    // value must, or must not, be given.
    bool ParseCondition(const json& c, const std::string& where, AnimatorController::Condition& out) {
        using Type = AnimatorController::ParameterType;
        using Mode = AnimatorController::ConditionMode;
        if (!ExpectObject(c, where)) return false;
        if (!CheckKeys(c, where, {"param", "mode", "value"})) return false;
        std::string param, mode;
        if (!GetString(c, "param", where, true, param)) return false;
        out.parameter = out_->FindParameter(param);
        if (out.parameter < 0) return FieldFail(where, "param", "unknown parameter " + Quote(param));
        Type type = out_->parameters_[out.parameter].type;
        if (!GetString(c, "mode", where, true, mode)) return false;
        static constexpr std::pair<const char*, Mode> kModes[] = {
            {"If", Mode::If},       {"IfNot", Mode::IfNot},   {"Greater", Mode::Greater},
            {"Less", Mode::Less},   {"Equals", Mode::Equals}, {"NotEqual", Mode::NotEqual}};
        // The comparison is exact, so "if" or "greater" in lower case is refused.
        auto found = std::find_if(std::begin(kModes), std::end(kModes), [&](auto& m) { return mode == m.first; });
        if (found == std::end(kModes))
            return FieldFail(where, "mode", "expected one of If, IfNot, Greater, Less, Equals, NotEqual, got " + Quote(mode));
        out.mode = found->second;
        bool fits = false;
        // Bools can be tested both ways, triggers just for being set, and ints with the four
        // comparisons. Floats get Greater and Less alone, as equality on computed floats seldom
        // holds. A new parameter type needs a case here, or fits stays false and each of its
        // conditions is refused.
        switch (type) {
            case Type::Bool: fits = out.mode == Mode::If || out.mode == Mode::IfNot; break;
            case Type::Trigger: fits = out.mode == Mode::If; break;
            case Type::Int: fits = out.mode != Mode::If && out.mode != Mode::IfNot; break;
            case Type::Float: fits = out.mode == Mode::Greater || out.mode == Mode::Less; break;
        }
        if (!fits)
            return FieldFail(where, "mode", Quote(mode) + " does not apply to " + AnimatorController::ToString(type) +
                                                " parameter " + Quote(param));
        // Int and float parameters need a value to compare with. The integer is stored in the same
        // double that the float branch fills, which holds each int exactly. For an int parameter
        // 2.5 is refused, not rounded.
        if (type == Type::Int) {
            auto it = c.find("value");
            if (it == c.end()) return FieldFail(where, "value", "missing, expected an integer");
            if (!IsInt(*it)) return FieldFail(where, "value", "expected an integer for int parameter " + Quote(param));
            out.value = it->get<int>();
        } else if (type == Type::Float) {
            // A value on a bool or trigger condition is an error and is not ignored, so {"mode":
            // "If", "value": false} cannot pass for a test of false; IfNot is the mode for that.
            if (!GetNumber(c, "value", where, true, out.value)) return false;
        } else if (c.contains("value")) {
            return FieldFail(where, "value", "not used by mode " + Quote(mode));
        }
        return true;
    }

    // A stream writes 2.5 as "2.5", where std::to_string would give "2.500000".
    static std::string FormatNumber(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    const std::string& file_;
    std::string* error_;
    // Points at the controller that Parse owns through its unique_ptr, so that the helpers can
    // reach the parameters and layers read so far. It is set before the first helper runs.
    AnimatorController* out_ = nullptr;
};

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const json& json, const std::string& fileName,
                                                                 std::string* error) {
    // The parser is a temporary that lives until the end of this statement, and so does its use of
    // fileName and error.
    return AnimatorControllerParser(fileName, error).Parse(json);
}

// Failure to open, broken JSON and a fault in the content all come back the same way: a null
// pointer, with a message that starts with the path if error is not null. On success error is left
// untouched, so callers should judge by the pointer.
std::unique_ptr<AnimatorController> AnimatorController::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open the file";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    json root;
    try {
        root = json::parse(text.str());
    } catch (const json::parse_error& e) {
        if (error) *error = path + ": not valid JSON: " + e.what();
        return nullptr;
    }
    return FromJson(root, path, error);
}

// A plain search in file order that compares exactly. The index it returns is what transitions and
// defaultState store, and -1 means no such state.
int AnimatorController::Layer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// At most one state can match, because ParseLayer refuses two states with equal hashes in a layer.
int AnimatorController::Layer::FindStateByHash(int stateHash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == stateHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The way in for callers that computed an id with StringToHash beforehand and pass the int in
// place of the name.
int AnimatorController::FindParameterByHash(int nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives the same words the "type" field accepts, so that a message about a wrong mode speaks the
// language of the file. The last return is reached just by a value outside the enum.
const char* AnimatorController::ToString(ParameterType type) {
    switch (type) {
        case ParameterType::Bool: return "bool";
        case ParameterType::Int: return "int";
        case ParameterType::Float: return "float";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

// The spellings match the table in ParseCondition; a mode that is renamed or added has to change
// in both places.
const char* AnimatorController::ToString(ConditionMode mode) {
    switch (mode) {
        case ConditionMode::If: return "If";
        case ConditionMode::IfNot: return "IfNot";
        case ConditionMode::Greater: return "Greater";
        case ConditionMode::Less: return "Less";
        case ConditionMode::Equals: return "Equals";
        case ConditionMode::NotEqual: return "NotEqual";
    }
    return "?";
}

}  // namespace engine
