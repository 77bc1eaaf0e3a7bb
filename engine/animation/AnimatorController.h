#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// An animator controller: the authored state machine of a character or prop, loaded once and shared by
// every AnimatorStateMachine that plays it.
//
// File format (JSON, `content/assets/anim/*.json`):
//
//   {
//     "parameters": [                                   // optional
//       { "name": "IsMoving",   "type": "bool",    "default": false },
//       { "name": "Weapon",     "type": "int",     "default": 0 },
//       { "name": "ShootSpeed", "type": "float",   "default": 1.0 },
//       { "name": "Attack1",    "type": "trigger" }
//     ],
//     "layers": [                                       // at least one; layer 0 is the base layer
//       {
//         "name": "Base",
//         "defaultState": "Idle",                       // optional, the first state if absent
//         "states": [
//           { "name": "Idle", "length": 2.0, "loop": true },
//           { "name": "Shoot", "length": 1.0,           // seconds of clip at speed 1; 0 is allowed
//             "speed": 1.0,                             // optional, >= 0, default 1
//             "speedParameter": "ShootSpeed",           // optional float parameter multiplying the speed
//             "events": [ { "time": 0.4, "method": "Fire", "arg": 3 } ],   // time in clip seconds,
//                                                       // 0..length; arg optional int, float or string
//             "next": "Idle" }                          // optional: leave for Idle when played once
//         ],
//         "transitions": [                              // optional, checked in this order
//           { "from": "Idle", "to": "Shoot",
//             "conditions": [ { "param": "Attack1", "mode": "If" } ] },
//           { "from": "Any", "to": "Death",             // from any state of the layer
//             "conditions": [ { "param": "IsDead", "mode": "If" } ],
//             "allowSelf": false,                       // optional: may an Any transition restart its target
//             "except": [ "Death" ] },                  // optional, Any only: states it does not leave
//           { "from": "Aim", "to": "Idle", "hasExitTime": true, "exitTime": 1.0 }
//         ]
//       }
//     ]
//   }
//
// Condition modes: bool "If"/"IfNot"; trigger "If"; int "Greater"/"Less"/"Equals"/"NotEqual" with an
// integer "value"; float "Greater"/"Less" with a number "value". A transition needs conditions, an exit
// time, or both. "exitTime" is normalized (1 = the end of one play) and implies "hasExitTime" when given;
// "hasExitTime" alone means an exit time of 1. "next" is a transition with exit time 1 and no conditions,
// checked after the layer's transitions from that state. Keys starting with "_" are comments; any other
// unknown key is an error, so a misspelt optional field is not silently ignored. "Any" is not a state name.
class AnimatorController {
public:
    enum class ParameterType { Bool, Int, Float, Trigger };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    using EventArg = std::variant<int, float, std::string>;

    // `from` of a transition that leaves any state of its layer.
    static constexpr int kAnyState = -1;

    struct Parameter {
        std::string name;
        int nameHash = 0;
        ParameterType type = ParameterType::Bool;
        bool defaultBool = false;  // bool and trigger
        int defaultInt = 0;
        float defaultFloat = 0.0f;
    };

    struct Event {
        float time = 0.0f;  // clip seconds from the state's start
        std::string method;
        std::optional<EventArg> arg;
    };

    struct Condition {
        int parameter = -1;  // index into parameters()
        ConditionMode mode = ConditionMode::If;
        double value = 0.0;  // double holds every int exactly
    };

    struct Transition {
        int from = kAnyState;  // state index in the layer, or kAnyState
        int to = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;  // normalized
        bool allowSelf = false;
        std::vector<int> except;  // Any transitions only
    };

    struct State {
        std::string name;
        int nameHash = 0;
        float length = 0.0f;
        bool loop = false;
        float speed = 1.0f;
        int speedParameter = -1;      // index into parameters(), or -1
        std::vector<Event> events;    // sorted by time, authored order among equal times
        std::vector<Transition> transitions;  // leaving this state, in the order they are checked
    };

    struct Layer {
        std::string name;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;  // checked before the current state's own

        int FindState(std::string_view stateName) const;  // -1 if absent
        int FindStateByHash(int stateHash) const;         // -1 if absent
    };

    // Builds a controller from parsed JSON. On failure returns null and sets *error (if given) to one
    // line naming the file and the field.
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& json, const std::string& fileName,
                                                        std::string* error);
    // Reads and parses `path`; errors name `path` as given.
    static std::unique_ptr<AnimatorController> Load(const std::string& path, std::string* error);

    // The stable id of a parameter or state name: 32-bit FNV-1a of its bytes, so ids may be kept in code
    // and data across runs and builds.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    const std::string& fileName() const { return fileName_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Layer>& layers() const { return layers_; }

    int FindParameter(std::string_view name) const;   // -1 if absent
    int FindParameterByHash(int nameHash) const;      // -1 if absent
    int FindLayer(std::string_view name) const;       // -1 if absent

    static const char* ToString(ParameterType type);
    static const char* ToString(ConditionMode mode);

private:
    AnimatorController() = default;
    friend class AnimatorControllerParser;

    std::string fileName_;
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
};

}  // namespace engine
