/*
 * Checks how build settings are read from JSON and how Apply carries them into the global layer
 * and tag tables. Two tests load the game's real content, so they pin scene order, agent sizes,
 * layers and tags, and have to change together with that content. The other two parse small inline
 * documents: one compares exact error texts, the other follows the rule for a layer without a
 * collision entry.
 */
#include "engine/scene/BuildSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Tags.h"

using namespace engine;

namespace {

BuildSettings GameSettings() {
    BuildSettings s;
    std::string error;
    // EXPECT is needed here because ASSERT uses a bare return, which does not compile in a
    // function that returns a value. After a failed load the caller therefore still runs on with
    // whatever s holds.
    EXPECT_TRUE(BuildSettings::Load("build.json", s, error)) << error;  // the default root: the game's content
    return s;
}

}  // namespace

TEST(BuildSettings, GameBuildListHasTheScenesInOrder) {
    BuildSettings s = GameSettings();
    const std::vector<std::string> names = {"Menu",    "Intro",   "Level_1",     "Level_2",             "Level_3",
                                            "Level_4", "Level_5", "Bonus_Level", "Bonus_Level_Zombies", "Creditos"};
    // A length mismatch has to stop the test, since the loop indexes s.scenes by positions taken
    // from names.
    ASSERT_EQ(s.scenes.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(s.scenes[i].name, names[i]);
        EXPECT_EQ(s.scenes[i].file, "scenes/" + names[i] + ".json");
        // The lookup has to agree with the list position: "Level_1" gives 2, the same number that
        // NavigationFor takes below.
        EXPECT_EQ(s.IndexOf(names[i]), static_cast<int>(i));
    }
    EXPECT_FLOAT_EQ(s.NavigationFor(2).agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(s.NavigationFor(2).agentHeight, 1.8f);
    EXPECT_FLOAT_EQ(s.NavigationFor(2).maxSlope, 30.0f);
    EXPECT_FLOAT_EQ(s.NavigationFor(2).stepHeight, 0.3f);
    // Index 8 is Bonus_Level_Zombies, counting from Menu at 0.
    EXPECT_FLOAT_EQ(s.NavigationFor(8).agentRadius, 0.5f) << "the zombie level's wider agents";
    EXPECT_FLOAT_EQ(s.NavigationFor(8).agentHeight, 1.8f) << "its other values are the defaults";
    EXPECT_EQ(s.tags, (std::vector<std::string>{"Player", "Enemy", "Wall", "Candy", "MainCamera"}));
}

TEST(BuildSettings, GameLayersAndWhichPairsCollide) {
    BuildSettings s = GameSettings();
    // The Layers and Tags queries below read global tables, not s, so they depend on this call.
    s.Apply();
    const std::vector<std::pair<std::string, int>> layers = {{"Default", 0}, {"Ground", 8},     {"Player", 9},
                                                             {"Enemy", 10},  {"Sensor", 11},    {"Projectile", 12},
                                                             {"Chicken", 13}, {"Prop", 14},     {"Detection", 15}};
    for (auto& [name, index] : layers) EXPECT_EQ(Layers::NameToLayer(name), index) << name;
    // Each row: the layers the first one interacts with, among the game's layers.
    const std::vector<std::pair<std::string, std::vector<std::string>>> pairs = {
        {"Default", {"Default", "Ground", "Player", "Enemy", "Projectile", "Prop"}},
        {"Ground", {"Default", "Ground", "Player", "Enemy", "Projectile", "Prop"}},
        {"Player", {"Default", "Ground", "Enemy", "Sensor", "Projectile", "Prop", "Detection"}},
        {"Enemy", {"Default", "Ground", "Player", "Sensor", "Projectile"}},
        {"Sensor", {"Player", "Enemy", "Projectile", "Prop"}},
        {"Projectile", {"Default", "Ground", "Player", "Enemy", "Sensor"}},
        {"Chicken", {}},
        {"Prop", {"Default", "Ground", "Player", "Sensor"}},
        {"Detection", {"Player"}},
    };
    // Walks all 81 ordered pairs, so a missing entry is checked as strictly as a present one:
    // Chicken's empty row demands false against all nine layers, itself included. The rows have to
    // mirror each other, so adding Prop to Enemy's row also means adding Enemy to Prop's.
    for (auto& [a, with] : pairs)
        for (auto& [b, index] : layers) {
            bool expected = std::find(with.begin(), with.end(), b) != with.end();
            EXPECT_EQ(Layers::Collide(Layers::NameToLayer(a), index), expected) << a << " / " << b;
            // The mask holds one bit per layer. For Player (9) against Sensor (11), shifting right
            // by 11 and keeping the lowest bit must give 1, in agreement with Collide.
            EXPECT_EQ((Layers::CollisionMask(Layers::NameToLayer(a)) >> index) & 1u, expected ? 1u : 0u)
                << "the mask of " << a << " / " << b;
        }
    // Layer indices run from 0 to 31, so 32 is the first one out of range and yields an empty
    // mask.
    EXPECT_EQ(Layers::CollisionMask(32), 0u);
    EXPECT_TRUE(Tags::IsDefined("Wall"));
    // "Untagged" is not in the tag list of the game's settings, yet it has to be defined after
    // Apply as well.
    EXPECT_TRUE(Tags::IsDefined("Untagged"));
    EXPECT_FALSE(Tags::IsDefined("Boss"));
    // The checks above use EXPECT, so this reset is reached even when one fails. An ASSERT would
    // return early and leave the game's tables to later tests in the process.
    Layers::ResetToDefaults();
    Tags::ResetToDefaults();
}

TEST(BuildSettings, BadFilesNameTheEntry) {
    // Each document is compared against its whole message, so a change of wording has to be made
    // here too. The first case needs no "layers" entry because Default and Water are known without
    // one, while Lava is not.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {R"({"scenes": [{"name": "A"}], "collisions": {"Default": ["Water"], "Water": []}})",
         "content/build.json: \"collisions\": \"Default\" lists \"Water\" but \"Water\" does not list \"Default\""},
        {R"({"scenes": [], "collisions": {"Lava": []}})", "content/build.json: \"collisions\": unknown layer \"Lava\""},
        {R"({"scenes": [], "layers": {"A": 8, "B": 8}})", "content/build.json: \"layers\": \"B\" and \"A\" share index 8"},
        {R"({"scenes": [], "layers": {"A": 40}})", "content/build.json: \"layers\": \"A\": expected an index 0..31, got 40"},
        {R"({"scenes": ["A", {"name": "A"}]})", "content/build.json: scene \"A\": listed twice"},
        {R"({"scenes": [{"name": "A", "file": "../A.json"}]})",
         "content/build.json: scene \"A\": \"file\": path \"../A.json\" leaves the content folder"},
        {R"({"scenes": [{"name": "A", "navigation": {"radius": 1}}]})",
         "content/build.json: scene \"A\": \"navigation\": unknown key \"radius\""},
        {R"({"scene": []})", "content/build.json: unknown key \"scene\""},
        {R"({"tags": []})", "content/build.json: \"scenes\": expected the list of scenes in build order"},
    };
    for (auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        BuildSettings s;
        std::string got;
        // The text has to be well-formed JSON, because nlohmann's parse throws on bad syntax
        // before BuildSettings::Parse is reached.
        EXPECT_FALSE(BuildSettings::Parse(nlohmann::json::parse(text), "content/build.json", s, got));
        EXPECT_EQ(got, error);
    }
}

TEST(BuildSettings, LayerLeftOutOfTheCollisionListCollidesWithThoseThatAllowIt) {
    BuildSettings s;
    std::string error;
    // Ghost has a collision list and Wall has none, so Ghost's list alone decides the pair 9 and
    // 10.
    ASSERT_TRUE(BuildSettings::Parse(nlohmann::json::parse(R"({"scenes": [], "layers": {"Ghost": 9, "Wall": 10},
        "collisions": {"Ghost": ["Ghost"]}})"),
                                     "content/build.json", s, error))
        << error;
    // Reads bit b of row a straight from s, so the test needs no Apply and no reset of the global
    // tables.
    auto collide = [&](int a, int b) { return ((s.collides[static_cast<size_t>(a)] >> b) & 1u) != 0; };
    EXPECT_TRUE(collide(9, 9));
    EXPECT_FALSE(collide(9, 10)) << "Ghost lists only itself";
    EXPECT_FALSE(collide(10, 9)) << "the matrix is symmetric";
    EXPECT_TRUE(collide(10, 0)) << "Wall is left out: it collides with everything that allows it";
    // An index that fits no scene falls back to the default navigation values.
    EXPECT_EQ(s.NavigationFor(-1).agentRadius, NavigationSettings().agentRadius);
}
