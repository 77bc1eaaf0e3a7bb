// The props of the game's own scenes, loaded as the program loads them: every scene's sky turns at
// its rate, the menu's gang member paces between his two points, its logo wears one outline copy
// and its coin spins, and the credits camera keeps still with its target set.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/props/CameraLookAtTarget.h"
#include "game/props/OutlineScript.h"
#include "tests/game/GameContent.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Fixture that loads a game scene by name into a world of its own, with fresh player preferences
// in place. A test calls Load first, then fetches objects with Object and lets time pass with
// Seconds.
class SceneDecorations : public ::testing::Test {
protected:
    gamecontent::GameContent content;
    // SetCurrent hands back the preferences it replaces. They are kept here during the test, so
    // that it runs on an empty set and the old one can be put back.
    std::unique_ptr<engine::PlayerPrefs> previous = engine::PlayerPrefs::SetCurrent(std::make_unique<engine::PlayerPrefs>());
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();

    // The world goes first, while the test's own preferences are still current, so that nothing in
    // it is torn down against the ones put back afterwards.
    ~SceneDecorations() override {
        world.reset();
        engine::PlayerPrefs::SetCurrent(std::move(previous));
    }
    // The one frame lets the props do their first work; the logo test looks for its outline child
    // straight after. A failed ASSERT_TRUE leaves only this method, not the test that called it.
    void Load(const std::string& scene) {
        world->MakeCurrent();
        ASSERT_TRUE(world->GetSystem<engine::SceneManager>().LoadSceneNow(scene)) << scene;
        world->StepFrames(1, kFrame);
    }
    // Throws when the name is not found, since there is no object to refer to and ASSERT can't be
    // used in a method that returns a value. gtest reports the exception as a failure of the test.
    engine::GameObject& Object(const std::string& name) {
        engine::GameObject* o = world->Find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame: 4 s gives 240.5 and so 240
    // frames.
    void Seconds(double seconds) { world->StepFrames(static_cast<int>(seconds * 60 + 0.5), kFrame); }
};

TEST_F(SceneDecorations, EachScenesSkyTurnsAtItsRate) {
    struct Case {
        const char* scene;
        float degreesPerSecond;
    };
    for (Case c : {Case{"Menu", 1.0f}, Case{"Level_1", 0.5f}}) {
        SCOPED_TRACE(c.scene);
        // Each case gets a new world, and the assignment destroys the old one, so the first
        // scene's sky is gone before the next scene loads.
        world = std::make_unique<engine::World>();
        Load(c.scene);
        engine::Sky* sky = engine::Sky::Current();
        ASSERT_NE(sky, nullptr);
        // Load has already stepped a frame, so the sky may have turned a little; only the
        // difference is compared, 4 degrees for Menu and 2 for Level_1.
        const float before = sky->rotation();
        Seconds(4);
        EXPECT_NEAR(sky->rotation() - before, 4 * c.degreesPerSecond, 1e-3);
        EXPECT_FLOAT_EQ(sky->sharedMaterial()->GetFloat("_Rotation"), 0) << "the sky asset itself stays as authored";
    }
}

TEST_F(SceneDecorations, TheMenusGangMemberPacesBetweenHisPoints) {
    Load("Menu");
    engine::Transform& walker = Object("Pandillero").transform();
    const engine::Vector3 start = Object("Pandillero_Inicio").transform().position();
    const engine::Vector3 end = Object("Pandillero_Fin").transform().position();
    float farthest = start.z;
    bool reachedEnd = false, backAtStart = false;
    for (int frame = 0; frame < 17 * 60; ++frame) {
        world->Step(kFrame);
        const engine::Vector3 p = walker.position();
        EXPECT_NEAR(p.x, start.x, 1e-4) << "he walks along his line";
        farthest = std::max(farthest, p.z);
        if (glm::distance(p, end) < 0.02f) reachedEnd = true;
        // He is also near the start on his way out, so being there counts only once the end has
        // been reached.
        if (reachedEnd && glm::distance(p, start) < 0.02f) backAtStart = true;
    }
    EXPECT_TRUE(reachedEnd) << "farthest z " << farthest;
    EXPECT_TRUE(backAtStart);
    EXPECT_LE(farthest, end.z + 1e-4) << "never past his far point";
}

TEST_F(SceneDecorations, TheMenusLogoWearsOneOutlineAndItsCoinSpins) {
    Load("Menu");
    engine::GameObject& logo = Object("Logo_3D");
    ASSERT_EQ(logo.transform().childCount(), 1);
    engine::GameObject& copy = logo.transform().GetChild(0)->gameObject();
    auto* outline = logo.GetComponent<OutlineScript>()->outlineRenderer();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(&outline->gameObject(), &copy);
    EXPECT_TRUE(outline->enabled());
    EXPECT_FLOAT_EQ(outline->material().GetFloat("_ScaleFactor"), 1.03f);
    EXPECT_EQ(outline->drawnShape().kind, logo.GetComponent<engine::Renderer>()->drawnShape().kind);
    EXPECT_EQ(copy.components().size(), 2u) << "its transform and its renderer";

    engine::Transform& coin = Object("Logo_Moneda").transform();
    const engine::Vector3 facing = coin.forward();
    Seconds(1);
    // A dot product of 0 means 90 degrees away from the earlier facing. That alone would also
    // allow tipping up or down, so the next check requires the facing to be level.
    EXPECT_NEAR(glm::dot(coin.forward(), facing), 0, 1e-3) << "a quarter turn a second";
    EXPECT_NEAR(coin.forward().y, 0, 1e-5) << "about the vertical axis";
}

TEST_F(SceneDecorations, TheCreditsCameraHasItsTargetAndKeepsStill) {
    Load("Creditos");
    engine::GameObject& camera = Object("Camara");
    auto* look = camera.GetComponent<CameraLookAtTarget>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->target.Get(), &Object("Escenario").transform());
    // Both values are taken after the frame that Load steps, so the test covers the 2 s from then
    // on.
    const engine::Vector3 facing = camera.transform().forward();
    const engine::Vector3 place = camera.transform().position();
    Seconds(2);
    EXPECT_EQ(camera.transform().forward(), facing);
    EXPECT_EQ(camera.transform().position(), place);
}

}  // namespace
