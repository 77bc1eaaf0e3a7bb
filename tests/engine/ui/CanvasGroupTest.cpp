/*
 * Exercises a group's opacity and flags on two levels: the value one group holds, and the value an
 * object ends up with once the groups above it are combined. Single-group tests feed alpha through
 * the setter and through the field description, and expect the same clamp on both paths. The
 * nesting tests share a three-level hierarchy and query it from the bottom, where no group sits.
 */
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(CanvasGroup, AlphaReadsWithinZeroToOne) {
    struct Case {
        float set;
        float reads;
    };
    // NaN reads as 0 and the infinities go to the nearer end. The division gives 10000, which
    // reads as 1.
    const Case cases[] = {
        {0.4f, 0.4f}, {1.2f, 1.0f}, {-0.5f, 0.0f}, {std::nanf(""), 0.0f}, {kInf, 1.0f}, {-kInf, 0.0f},
        {1.0f / 0.0001f, 1.0f},  // a fade of t / T with a tiny T
    };
    World world;
    auto* g = world.CreateGameObject("overlay")->AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        g->SetAlpha(c.set);
        EXPECT_FLOAT_EQ(g->alpha(), c.reads) << "set " << c.set;
    }
}

TEST(CanvasGroup, AuthoredAlphaOutsideTheRangeReadsClamped) {
    struct NoLoader : LoadContext {
        Object* ResolveReference(const Json&) override { return nullptr; }
        std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
    } ctx;
    World world;
    auto* g = world.CreateGameObject("panel")->AddComponent<CanvasGroup>();
    // The values arrive through Describe here, not through SetAlpha, so this path has to clamp as
    // well. The record holds no references, which is why the context can resolve everything to
    // null.
    detail::ReadRecord([g](Fields& f) { g->Describe(f); }, Json{{"alpha", 1.2}, {"interactable", false}}, ctx);
    EXPECT_FLOAT_EQ(g->alpha(), 1.0f);
    EXPECT_FALSE(g->interactable());
}

struct CanvasGroupNesting : ::testing::Test {
    CanvasGroupNesting() {
        GameObject* rootObject = world.CreateGameObject("canvas");
        GameObject* panelObject = world.CreateGameObject("panel", rootObject);
        // The button gets no group of its own, so the static queries must find their answer in its
        // ancestors.
        leaf = world.CreateGameObject("button", panelObject);
        root = rootObject->AddComponent<CanvasGroup>();
        panel = panelObject->AddComponent<CanvasGroup>();
    }
    World world;
    CanvasGroup* root = nullptr;
    CanvasGroup* panel = nullptr;
    GameObject* leaf = nullptr;
};

TEST_F(CanvasGroupNesting, AlphaMultipliesAndFlagsAndDownTheHierarchy) {
    root->SetAlpha(0.5f);
    panel->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(panel->EffectiveAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(root->EffectiveAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*leaf), 0.25f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(*leaf));

    // Switching the root off leaves the panel's own flag true while its combined answer turns
    // false. Raycast blocking is a separate flag and stays on.
    root->SetInteractable(false);
    EXPECT_TRUE(panel->interactable());
    EXPECT_FALSE(panel->IsInteractableInHierarchy());
    EXPECT_FALSE(CanvasGroup::InteractableAt(*leaf));
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(*leaf));
    root->SetInteractable(true);
    // Groups act downward only: the panel's flag reaches the button below it but not the root
    // above it.
    panel->SetBlocksRaycasts(false);
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(*leaf));
    EXPECT_TRUE(root->BlocksRaycastsInHierarchy());
}

TEST_F(CanvasGroupNesting, IgnoreParentGroupsEndsTheWalkAndADisabledGroupCountsForNothing) {
    root->SetAlpha(0.5f);
    root->SetInteractable(false);
    // The panel's own alpha is still 1, so a result of 1 shows the root's 0.5 was not multiplied
    // in.
    panel->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*leaf), 1.0f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(*leaf));

    // The root has to be reachable again before it is disabled, otherwise the panel would go on
    // hiding it and the checks would prove nothing about disabling.
    panel->SetIgnoreParentGroups(false);
    root->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*leaf), 1.0f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(*leaf));
}

}  // namespace
}  // namespace engine
