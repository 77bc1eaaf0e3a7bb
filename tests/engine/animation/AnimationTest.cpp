/*
 * Runs the Animation component inside a World, so its clips advance with the world's scaled time
 * instead of direct update calls. Each test builds a bird from a JSON record, whose activation may
 * start the default clip, then plays clips by name or runs the world and reads the state back.
 */
#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace engine {
namespace {

struct NoLoader : LoadContext {
    Object* ResolveReference(const Json&) override { return nullptr; }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
};

// A bird that walks and pecks, authored as a designer would write it.
Animation* AuthoredBird(World& world, const Json& fields) {
    GameObject* o = world.CreateGameObject("bird");
    // Kept inactive until the record is read, so that the component becomes active with its clips
    // and default already in place and can start the default clip then.
    o->SetActive(false);
    auto* a = o->AddComponent<Animation>();
    NoLoader ctx;
    detail::ReadRecord([a](Fields& f) { a->Describe(f); }, fields, ctx);
    o->SetActive(true);
    return a;
}

// Peck leaves out "loop" and so plays once; the scaled-time test relies on it ending after 0.4 s.
const Json kBird = {
    {"clips", Json::array({{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
                           {{"name", "Run"}, {"length", 0.5}, {"loop", true}},
                           {{"name", "Peck"}, {"length", 0.4}}})},
    {"defaultClip", "Idle"},
};

TEST(Animation, AuthoredClipsPlayTheDefaultWhenEnabled) {
    World world;
    Animation* a = AuthoredBird(world, kBird);
    EXPECT_TRUE(a->IsPlaying("Idle"));
    EXPECT_EQ(a->clips().size(), 3u);
    float total = 0.0f;
    for (const auto& c : a->clips()) total += *a->GetClipLength(c.name);
    EXPECT_FLOAT_EQ(total, 1.9f);
    EXPECT_FALSE(a->GetClipLength("Fly").has_value());
}

TEST(Animation, AdvancesOnScaledTimeAndStopsAtTheEndOfAOnceClip) {
    World world;
    Animation* a = AuthoredBird(world, kBird);
    ASSERT_TRUE(a->Play("Peck"));
    world.RunFor(0.2);
    EXPECT_NEAR(a->time(), 0.2f, 1e-4);
    // At scale 0 a further second of running must leave the clip at 0.2.
    world.time().timeScale = 0.0f;
    world.RunFor(1.0);
    EXPECT_NEAR(a->time(), 0.2f, 1e-4);
    world.time().timeScale = 1.0f;
    // 0.2 + 0.3 = 0.5 s passes Peck's 0.4 s end.
    world.RunFor(0.3);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->currentClip(), "Peck");
}

TEST(Animation, DisabledPlayerHoldsItsClip) {
    World world;
    Animation* a = AuthoredBird(world, kBird);
    a->Play("Run");
    world.RunFor(0.1);
    a->SetEnabled(false);
    world.RunFor(1.0);
    EXPECT_NEAR(a->time(), 0.1f, 1e-4);
}

TEST(Animation, UnknownClipWarnsAndKeepsPlaying) {
    World world;
    Animation* a = AuthoredBird(world, kBird);
    LogCapture log;
    EXPECT_FALSE(a->Play("Fly"));
    EXPECT_TRUE(log.Contains("Fly"));
    EXPECT_TRUE(a->IsPlaying("Idle"));
}

TEST(Animation, WithoutPlayAutomaticallyNothingPlaysUntilAsked) {
    World world;
    Json fields = kBird;
    // kBird omits this key and its default clip starts unasked, so a missing key counts as true.
    fields["playAutomatically"] = false;
    Animation* a = AuthoredBird(world, fields);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(a->Play());
    EXPECT_TRUE(a->IsPlaying("Idle"));
}

}  // namespace
}  // namespace engine
