/*
 * Pins how controller JSON becomes an AnimatorController, and the exact wording of the message
 * when it does not. Fixture files on disk go through Load, while inline documents are parsed here
 * and handed to FromJson; on failure both give back a null pointer and fill the error string. The
 * string builders nest, a transition inside a two-state layer and that layer inside a document
 * with a fixed parameter list, so a malformed case spells out little more than the part it gets
 * wrong. References by name, such as targets, defaults and speed parameters, are expected to come
 * out as indices, which is why the checks compare them with the results of the Find methods.
 */
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
namespace {

using Mode = AnimatorController::ConditionMode;
using Type = AnimatorController::ParameterType;

// The trailing slash is needed because file names are appended directly. The same prefix is
// expected in fileName() and at the start of error messages, so the path has to reach the loader
// unchanged.
const std::string kFixtures = std::string(PB_TEST_FIXTURES) + "/animators/";

// A failed load is recorded together with the loader's message, but the function carries on, since
// gtest's fatal ASSERT macros cannot be used in a function that returns a value. The result can
// therefore be null, and the caller has to assert on it before dereferencing.
std::unique_ptr<AnimatorController> LoadFixture(const std::string& name) {
    std::string error;
    auto controller = AnimatorController::Load(kFixtures + name, &error);
    EXPECT_TRUE(controller) << error;
    return controller;
}

TEST(AnimatorController, LoadsParametersLayersStatesAndEvents) {
    auto c = LoadFixture("TestCharacter.json");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->fileName(), kFixtures + "TestCharacter.json");

    ASSERT_EQ(c->parameters().size(), 6u);
    // FindParameter gives an index into parameters() and -1 for a name it does not know, so its
    // result works as a subscript just for names the fixture declares.
    const auto& weapon = c->parameters()[c->FindParameter("Weapon")];
    EXPECT_EQ(weapon.type, Type::Int);
    EXPECT_EQ(weapon.nameHash, AnimatorController::StringToHash("Weapon"));
    EXPECT_FLOAT_EQ(c->parameters()[c->FindParameter("AttackSpeed")].defaultFloat, 1.0f);
    EXPECT_EQ(c->parameters()[c->FindParameter("Die")].type, Type::Trigger);
    // Lookup by hash and lookup by name have to land on the same index, as code may hold either
    // form.
    EXPECT_EQ(c->FindParameterByHash(AnimatorController::StringToHash("IsMoving")), c->FindParameter("IsMoving"));
    EXPECT_EQ(c->FindParameter("Nope"), -1);

    ASSERT_EQ(c->layers().size(), 3u);
    EXPECT_EQ(c->FindLayer("Bat"), 2);
    const auto& base = c->layers()[0];
    // defaultState is an index into the states of its own layer, not a name.
    EXPECT_EQ(base.states[base.defaultState].name, "Idle");
    const auto& attack = base.states[base.FindState("Attack")];
    EXPECT_FLOAT_EQ(attack.length, 0.8f);
    EXPECT_FALSE(attack.loop);
    // The speed parameter is stored as an index into the controller's parameter list, already
    // resolved from its name at load time.
    EXPECT_EQ(attack.speedParameter, c->FindParameter("AttackSpeed"));
    ASSERT_EQ(attack.events.size(), 1u);
    EXPECT_EQ(attack.events[0].method, "AttackKick");
    // The argument is an optional around a variant: the star unwraps the optional, then std::get
    // throws if another type is stored. The line thus checks the stored type as well as the value.
    EXPECT_EQ(std::get<std::string>(*attack.events[0].arg), "kick");
    // "next" becomes an exit-time transition without conditions.
    ASSERT_EQ(attack.transitions.size(), 1u);
    EXPECT_TRUE(attack.transitions[0].hasExitTime);
    // Exit times are fractions of the state's length, so 1.0 on this 0.8 s state means 0.8 s in,
    // not one second.
    EXPECT_FLOAT_EQ(attack.transitions[0].exitTime, 1.0f);
    EXPECT_TRUE(attack.transitions[0].conditions.empty());
    EXPECT_EQ(attack.transitions[0].to, base.FindState("Idle"));

    const auto& idle = base.states[base.FindState("Idle")];
    ASSERT_EQ(idle.transitions.size(), 3u);  // Run, Idle_Bat, Attack, in file order
    EXPECT_EQ(idle.transitions[0].to, base.FindState("Run"));
    EXPECT_EQ(idle.transitions[1].conditions[0].mode, Mode::Equals);
    EXPECT_EQ(idle.transitions[1].conditions[0].value, 2.0);
    // Transitions from any state are kept in a list on the layer instead of being copied into the
    // states, and their source is the marker kAnyState, which is no index into states.
    ASSERT_EQ(base.anyStateTransitions.size(), 1u);
    EXPECT_EQ(base.anyStateTransitions[0].from, AnimatorController::kAnyState);
    EXPECT_EQ(base.anyStateTransitions[0].to, base.FindState("Death"));

    // Events come out sorted by time whatever order the file lists them in.
    const auto& swing = c->layers()[2].states[c->layers()[2].FindState("Bat_Swing")];
    ASSERT_EQ(swing.events.size(), 3u);
    EXPECT_EQ(swing.events[0].method, "BateoStart");
    EXPECT_EQ(swing.events[1].method, "BateoHit");
    EXPECT_EQ(swing.events[2].method, "BateoFinish");
    // An event without an argument leaves the optional empty, which keeps it distinct from an
    // event whose argument is 0.
    EXPECT_FALSE(swing.events[0].arg.has_value());

    const auto& run = base.states[base.FindState("Run")];
    // Together with the 0.5f below, this checks that integer and fractional arguments stay apart:
    // an int turned into a float on loading would make std::get<int> throw.
    EXPECT_EQ(std::get<int>(*run.events[0].arg), 1);
    const auto& shoot = c->layers()[1].states[1];
    EXPECT_FLOAT_EQ(std::get<float>(*shoot.events[0].arg), 0.5f);
    EXPECT_EQ(c->layers()[1].defaultState, 0);  // the first state when none is named
}

TEST(AnimatorController, StringToHashIsThirtyTwoBitFnv1a) {
    // Pinned: ids are kept in code and data, so the hash may never change.
    struct Case {
        const char* text;
        std::uint32_t hash;
    };
    // The expected values are literals and not computed here, so a change to the algorithm cannot
    // alter both sides of the comparison at once.
    const Case cases[] = {{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(AnimatorController::StringToHash(c.text)), c.hash) << c.text;
    // Being a static_assert, this also forces StringToHash to stay usable in constant expressions.
    static_assert(AnimatorController::StringToHash("IsMoving") != AnimatorController::StringToHash("IsMovin"));
}

TEST(AnimatorController, FileErrorsNameTheFileAndTheField) {
    std::string error;
    EXPECT_FALSE(AnimatorController::Load(kFixtures + "BadLength.json", &error));
    // The message runs from the outside in: file, layer, state, field, then the problem. The whole
    // text is compared, so a change of wording in the loader has to be made here too.
    EXPECT_EQ(error, kFixtures + "BadLength.json: layer \"Base\": state \"Run\": field \"length\": expected a number, got a string");

    // The error string is reused from the previous call, so a failing Load has to replace its
    // contents; appending would break the comparisons that follow.
    EXPECT_FALSE(AnimatorController::Load(kFixtures + "NotJson.json", &error));
    // rfind with position 0 can match at the very start or nowhere, which makes this a starts-with
    // test. The rest of the message is left open.
    EXPECT_EQ(error.rfind(kFixtures + "NotJson.json: not valid JSON", 0), 0u) << error;

    EXPECT_FALSE(AnimatorController::Load(kFixtures + "Missing.json", &error));
    EXPECT_EQ(error, kFixtures + "Missing.json: cannot open the file");
}

// Wraps a base layer's inner fields in a document with a fixed parameter list.
std::string WithLayer(const std::string& layerFields) {
    // The braces and the layer's name are supplied here, so layerFields has to be a bare list of
    // members. The list declares one parameter of each type, which lets the cases below try a
    // condition mode against bool, int, float and trigger without declaring anything themselves.
    return R"({ "parameters": [
        { "name": "IsMoving", "type": "bool" }, { "name": "Weapon", "type": "int" },
        { "name": "Speed", "type": "float" }, { "name": "Attack", "type": "trigger" } ],
      "layers": [ { "name": "Base", )" + layerFields + "} ] }";
}

// The order matters: Idle is state 0 and Run is state 1, and the test of accepted fields relies on
// those indices. There is no trailing comma, so whatever is appended has to begin with one.
const std::string kTwoStates = R"("states": [ { "name": "Idle", "length": 2, "loop": true }, { "name": "Run", "length": 0.7 } ])";

// The text is pasted between the array's brackets, so it may hold several transitions separated by
// commas. The first of them is the transitions[0] that the error messages name.
std::string WithTransition(const std::string& transition) {
    return WithLayer(kTwoStates + R"(, "transitions": [ )" + transition + " ]");
}

// FromJson reports a single problem, so where a document has more than one, the expected message
// also fixes the order of the checks.
TEST(AnimatorController, MalformedControllersGiveAnErrorNamingTheField) {
    struct Case {
        // Shown by SCOPED_TRACE when a case fails; it has no effect on the outcome.
        const char* what;
        std::string json;
        std::string error;  // the whole message after "inline.json: "
    };
    // Several rows hold a second problem that must not be reported first. The misspelt "layer"
    // document also lacks "layers", so unknown fields are looked for before missing ones. The
    // nameless layer has an empty state list too, so its name is checked first. The parameter rows
    // carry an empty "layers" array, an error on its own, so parameters have to be read before
    // layers. Reordering the loader's checks would change these messages.
    const Case cases[] = {
        {"not an object", "[]", "expected an object at the top, got an array"},
        {"no layers", "{}", "field \"layers\": missing, expected an array"},
        {"empty layers", R"({ "layers": [] })", "field \"layers\": needs at least one layer"},
        {"unknown top-level field", R"({ "layer": [] })", "field \"layer\": unknown field (known: parameters, layers)"},
        {"layer without a name", R"({ "layers": [ { "states": [] } ] })", "layers[0]: field \"name\": missing, expected a string"},
        {"layer twice", R"({ "layers": [ { "name": "A", "states": [ { "name": "S", "length": 1 } ] },
                                         { "name": "A", "states": [ { "name": "S", "length": 1 } ] } ] })",
         "layer \"A\": defined twice"},
        {"no states", WithLayer(R"("states": [])"), "layer \"Base\": field \"states\": needs at least one state"},
        {"length not a number", WithLayer(R"("states": [ { "name": "Run", "length": "long" } ])"),
         "layer \"Base\": state \"Run\": field \"length\": expected a number, got a string"},
        {"length missing", WithLayer(R"("states": [ { "name": "Run" } ])"),
         "layer \"Base\": state \"Run\": field \"length\": missing, expected a number"},
        {"negative length", WithLayer(R"("states": [ { "name": "Run", "length": -1 } ])"),
         "layer \"Base\": state \"Run\": field \"length\": must not be negative"},
        {"misspelt field", WithLayer(R"("states": [ { "name": "Run", "length": 1, "loops": true } ])"),
         "layer \"Base\": state \"Run\": field \"loops\": unknown field (known: name, length, loop, speed, "
         "speedParameter, events, next)"},
        {"loop not a bool", WithLayer(R"("states": [ { "name": "Run", "length": 1, "loop": 1 } ])"),
         "layer \"Base\": state \"Run\": field \"loop\": expected a bool, got a number"},
        {"negative speed", WithLayer(R"("states": [ { "name": "Run", "length": 1, "speed": -2 } ])"),
         "layer \"Base\": state \"Run\": field \"speed\": must not be negative"},
        {"state twice", WithLayer(R"("states": [ { "name": "Idle", "length": 1 }, { "name": "Idle", "length": 2 } ])"),
         "layer \"Base\": state \"Idle\": defined twice in the layer"},
        {"state named Any", WithLayer(R"("states": [ { "name": "Any", "length": 1 } ])"),
         "layer \"Base\": state \"Any\": \"Any\" is reserved for transitions from any state"},
        {"state without a name", WithLayer(R"("states": [ { "length": 1 } ])"),
         "layer \"Base\": states[0]: field \"name\": missing, expected a string"},
        {"unknown default state", WithLayer(kTwoStates + R"(, "defaultState": "Walk")"),
         "layer \"Base\": field \"defaultState\": no state \"Walk\" in the layer"},
        {"unknown next", WithLayer(R"("states": [ { "name": "Attack", "length": 1, "next": "Idel" } ])"),
         "layer \"Base\": state \"Attack\": field \"next\": no state \"Idel\" in the layer"},
        {"unknown speed parameter", WithLayer(R"("states": [ { "name": "Shoot", "length": 1, "speedParameter": "ShootSpeed" } ])"),
         "layer \"Base\": state \"Shoot\": field \"speedParameter\": unknown parameter \"ShootSpeed\""},
        {"speed parameter not a float", WithLayer(R"("states": [ { "name": "Shoot", "length": 1, "speedParameter": "Weapon" } ])"),
         "layer \"Base\": state \"Shoot\": field \"speedParameter\": parameter \"Weapon\" is not a float"},
        {"event past the end", WithLayer(R"("states": [ { "name": "Run", "length": 0.7, "events": [ { "time": 0.9, "method": "Step" } ] } ])"),
         "layer \"Base\": state \"Run\": events[0]: field \"time\": must lie within the state's length 0..0.7"},
        {"event without a method", WithLayer(R"("states": [ { "name": "Run", "length": 0.7, "events": [ { "time": 0.1 } ] } ])"),
         "layer \"Base\": state \"Run\": events[0]: field \"method\": missing, expected a string"},
        {"event argument a bool", WithLayer(R"("states": [ { "name": "Run", "length": 0.7, "events": [ { "time": 0.1, "method": "Step", "arg": true } ] } ])"),
         "layer \"Base\": state \"Run\": events[0]: field \"arg\": expected an int, a float or a string, got a bool"},
        {"unknown transition target", WithTransition(R"({ "from": "Idle", "to": "Jump", "conditions": [ { "param": "IsMoving", "mode": "If" } ] })"),
         "layer \"Base\": transitions[0] (\"Idle\" -> \"Jump\"): field \"to\": no state \"Jump\" in the layer"},
        {"unknown transition source", WithTransition(R"({ "from": "Walk", "to": "Run", "conditions": [ { "param": "IsMoving", "mode": "If" } ] })"),
         "layer \"Base\": transitions[0] (\"Walk\" -> \"Run\"): field \"from\": no state \"Walk\" in the layer"},
        {"unknown parameter in a condition", WithTransition(R"({ "from": "Idle", "to": "Run", "conditions": [ { "param": "IsFlying", "mode": "If" } ] })"),
         "layer \"Base\": transitions[0] (\"Idle\" -> \"Run\"): conditions[0]: field \"param\": unknown parameter \"IsFlying\""},
        {"unknown mode", WithTransition(R"({ "from": "Idle", "to": "Run", "conditions": [ { "param": "IsMoving", "mode": "IsTrue" } ] })"),
         "layer \"Base\": transitions[0] (\"Idle\" -> \"Run\"): conditions[0]: field \"mode\": expected one of If, IfNot, "
         "Greater, Less, Equals, NotEqual, got \"IsTrue\""},
        {"mode that does not fit a bool", WithTransition(R"({ "from": "Idle", "to": "Run", "conditions": [ { "param": "IsMoving", "mode": "Greater", "value": 0 } ] })"),
         "layer \"Base\": transitions[0] (\"Idle\" -> \"Run\"): conditions[0]: field \"mode\": \"Greater\" does not apply to "
         "bool parameter \"IsMoving\""},
        {"IfNot on a trigger", WithTransition(R"({ "from": "Idle", "to": "Run", "conditions": [ { "param": "Attack", "mode": "IfNot" } ] })"),
         "layer \"Base\": transitions[0] (\"Idle\" -> \"Run\"): conditions[0]: field \"mode\": \"IfNot\" does not apply to "
         "trigger parameter \"Attack\""},
        {"Equals on a float", WithTransition(R"({ "from": "Idle", "to": "Run", "conditions": [ { "param": "Speed", "mode": "Equals", "value": 1 } ] })"),
         "layer \"Base\": transitions[0] (\"Idle\" -> \"Run\"): conditions[0]: field \"mode\": \"Equals\" does not apply to "
         "float parameter \"Speed\""},
        {"int compared with a fraction", WithTransition(R"({ "from": "Idle", "to": "Run", "conditions": [ { "param": "Weapon", "mode": "Equals", "value": 1.5 } ] })"),
         "layer \"Base\": transitions[0] (\"Idle\" -> \"Run\"): conditions[0]: field \"value\": expected an integer for int "
         "parameter \"Weapon\""},
        {"float comparison without a value", WithTransition(R"({ "from": "Idle", "to": "Run", "conditions": [ { "param": "Speed", "mode": "Greater" } ] })"),
         "layer \"Base\": transitions[0] (\"Idle\" -> \"Run\"): conditions[0]: field \"value\": missing, expected a number"},
        {"no way to be taken", WithTransition(R"({ "from": "Idle", "to": "Run" })"),
         "layer \"Base\": transitions[0] (\"Idle\" -> \"Run\"): needs conditions or an exit time, or it would be taken every frame"},
        {"negative exit time", WithTransition(R"({ "from": "Idle", "to": "Run", "exitTime": -0.5 })"),
         "layer \"Base\": transitions[0] (\"Idle\" -> \"Run\"): field \"exitTime\": must not be negative"},
        {"except on a plain transition", WithTransition(R"({ "from": "Idle", "to": "Run", "exitTime": 1, "except": [ "Run" ] })"),
         "layer \"Base\": transitions[0] (\"Idle\" -> \"Run\"): field \"except\": only applies to transitions from \"Any\""},
        {"except naming no state", WithTransition(R"({ "from": "Any", "to": "Run", "conditions": [ { "param": "Attack", "mode": "If" } ], "except": [ "Dead" ] })"),
         "layer \"Base\": transitions[0] (\"Any\" -> \"Run\"): field \"except\": no state \"Dead\" in the layer"},
        {"unknown parameter type", R"({ "parameters": [ { "name": "Jump", "type": "double" } ], "layers": [] })",
         "parameter \"Jump\": field \"type\": expected one of bool, int, float, trigger, got \"double\""},
        {"parameter twice", R"({ "parameters": [ { "name": "Jump", "type": "bool" }, { "name": "Jump", "type": "trigger" } ], "layers": [] })",
         "parameter \"Jump\": defined twice"},
        {"default of the wrong type", R"({ "parameters": [ { "name": "Weapon", "type": "int", "default": "pistol" } ], "layers": [] })",
         "parameter \"Weapon\": field \"default\": expected an integer"},
        {"parameter without a name", R"({ "parameters": [ { "type": "bool" } ], "layers": [] })",
         "parameters[0]: field \"name\": missing, expected a string"},
    };
    // Each case has to be rejected and has to give exactly its own message; a null result with
    // other text still fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case text must be well-formed JSON, because parse throws on a syntax error and the
        // test would end before FromJson is reached.
        nlohmann::json json = nlohmann::json::parse(c.json);
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        // The document is already parsed, so the name serves as a label for the message and no
        // such file has to exist.
        EXPECT_FALSE(AnimatorController::FromJson(json, "inline.json", &error));
        EXPECT_EQ(error, "inline.json: " + c.error);
    }
}

TEST(AnimatorController, CommentKeysAndOptionalFieldsAreAccepted) {
    // Two transitions go in as one string. The "_why" key has to be let through although a
    // misspelt field such as "loops" is an error, and the first transition, coming from "Any", has
    // to land in the layer's list while the second lands in Run's own.
    auto json = nlohmann::json::parse(WithTransition(
        R"({ "_why": "leave on the trigger", "from": "Any", "to": "Run", "allowSelf": true, "except": [ "Idle" ],
             "conditions": [ { "param": "Attack", "mode": "If" } ] },
           { "from": "Run", "to": "Idle", "hasExitTime": true })"));
    std::string error;
    auto c = AnimatorController::FromJson(json, "inline.json", &error);
    ASSERT_TRUE(c) << error;
    const auto& layer = c->layers()[0];
    ASSERT_EQ(layer.anyStateTransitions.size(), 1u);
    EXPECT_TRUE(layer.anyStateTransitions[0].allowSelf);
    // The names under "except" are resolved to state indices; Idle is state 0 in kTwoStates.
    EXPECT_EQ(layer.anyStateTransitions[0].except, std::vector<int>{0});
    // State 1 is Run, the source of the second transition. With no size assertion before it, at()
    // is used so that an empty list throws instead of being read out of bounds.
    const auto& back = layer.states[1].transitions.at(0);
    EXPECT_TRUE(back.hasExitTime);
    EXPECT_FLOAT_EQ(back.exitTime, 1.0f);  // hasExitTime alone means the end
}

}  // namespace
}  // namespace engine
