/*
 * Checks that the game over panel fades in, takes input and copes with a manager that is gone. The
 * fixture builds a manager above an inactive, transparent panel, and the tests then ask for the
 * panel through the static call or the instance. The reference to the current manager is static,
 * so it outlives the objects of a single test.
 */
#include "game/flow/GameOverManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FlowTestWorld.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/CanvasGroup.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

struct Defeat {
    Defeat(FlowTestWorld& f, const char* controller) {
        // All three references are set before the batch closes and the first frame runs, so the
        // manager is fully wired by then.
        f.world.BeginCreationBatch();
        engine::GameObject* root = f.world.CreateGameObject("Derrota");
        manager = root->AddComponent<GameOverManager>();
        panel = f.world.CreateGameObject("GameOver", root);
        panel->SetActive(false);
        group = panel->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(0);
        auto* animator = panel->AddComponent<engine::Animator>();
        animator->SetController(engine::AssetDatabase::Get<engine::AnimatorControllerAsset>(controller));
        manager->GameOver = panel;
        manager->canvasGroup = group;
        manager->animator = animator;
        f.world.EndCreationBatch();
        f.Frames(1);
    }
    GameOverManager* manager;
    engine::GameObject* panel;
    engine::CanvasGroup* group;
};

TEST(GameOverManager, FadesInOverHalfTheStateLength) {
    FlowTestWorld f;
    Defeat d(f, "assets/GameOverPanel.json");  // a state of 2 s
    EXPECT_EQ(GameOverManager::gameOverManager.Get(), d.manager);
    GameOverManager::CallGameOverIfAny();
    EXPECT_TRUE(d.panel->activeSelf());
    EXPECT_TRUE(d.group->blocksRaycasts());
    EXPECT_TRUE(d.group->interactable());
    // Half of the 2 s state gives a fade of 1 s: alpha is about 0.5 after 0.5 s, and 0.5 + 0.55 =
    // 1.05 s is past the end, where it must be exactly 1.
    f.world.RunFor(0.5);
    EXPECT_NEAR(d.group->alpha(), 0.5f, 0.05f);
    f.world.RunFor(0.55);
    EXPECT_EQ(d.group->alpha(), 1.0f);
}

TEST(GameOverManager, AStateOfNoLengthShowsThePanelAtOnce) {
    FlowTestWorld f;
    Defeat d(f, "assets/GameOverInstant.json");
    d.manager->CallGameOver();
    EXPECT_EQ(d.group->alpha(), 1.0f);
    f.Frames(3);
    EXPECT_EQ(d.group->alpha(), 1.0f);
    // A fade over zero seconds could turn into 0 / 0, so the alpha is also checked for NaN after
    // further frames.
    EXPECT_FALSE(std::isnan(d.group->alpha()));
}

TEST(GameOverManager, AManagerFromASceneThatIsGoneReadsAsNone) {
    FlowTestWorld f;
    {
        Defeat d(f, "assets/GameOverPanel.json");
        // The fixture's raw pointers dangle from here on, so its scope ends at once and only the
        // static reference is read afterwards.
        f.world.DestroyImmediate(&d.manager->gameObject());
    }
    EXPECT_FALSE(GameOverManager::gameOverManager);
    ASSERT_NO_FATAL_FAILURE(GameOverManager::CallGameOverIfAny());
}

}  // namespace
