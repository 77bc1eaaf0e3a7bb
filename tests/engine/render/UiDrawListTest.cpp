/*
 * Builds small widget trees on a 400 by 200 screen and checks the coloured quads gathered from
 * them, batch by batch. The fixture owns the world, the glyph atlas and the sources, which its
 * helpers share. Each Collect reads the widgets as they stand, so a test changes a widget and
 * collects again to see the effect.
 */
#include "engine/render/UiDrawList.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {
namespace {

class UiDrawListTest : public ::testing::Test {
protected:
    World world;
    GlyphAtlas atlas;
    UiDrawList::Sources sources;

    void SetUp() override {
        std::string error;
        // A failed font load is fatal, so no test body runs without an atlas.
        ASSERT_TRUE(atlas.Load(PB_FONT_FILE, error)) << error;
        sources.atlas = &atlas;
        world.GetSystem<UiScreen>().SetScreenSize(400, 200);
    }
    GameObject* Canvas(int sortOrder) {
        auto* c = world.CreateGameObject("canvas");
        // The type is qualified because inside the fixture the plain name finds this method.
        c->AddComponent<engine::Canvas>()->SetSortOrder(sortOrder);
        return c;
    }
    GameObject* Widget(GameObject* parent, Vector2 position, Vector2 size) {
        auto* o = world.CreateGameObject("widget", parent);
        auto* r = o->AddComponent<UiRect>();
        // With anchors and pivot all at {0, 0}, position and size give the rectangle directly:
        // {10, 20} with {100, 10} covers x from 10 to 110.
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetPosition(position);
        r->SetSize(size);
        return o;
    }
    UiDrawList Collect() { return UiDrawList::Collect(world.GetSystem<UiScreen>(), sources); }
};

TEST_F(UiDrawListTest, ImagesFillToTheirAmountFadedByTheirGroups) {
    auto* canvas = Canvas(0);
    canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* bar = Widget(canvas, {10, 20}, {100, 10});
    auto* image = bar->AddComponent<Image>();
    image->SetColor(Color{1, 0, 0, 1});
    image->SetFillAmount(0.25f);
    UiDrawList list = Collect();
    ASSERT_EQ(list.quadCount(), 1u);
    const GlyphAtlas::Quad& q = list.batches[0].quads[0];
    EXPECT_FLOAT_EQ(q.x0, 10);
    EXPECT_FLOAT_EQ(q.y0, 20);
    // A fill of 0.25 keeps 0.25 * 100 = 25 of the width, so the right edge is 10 + 25 = 35.
    EXPECT_FLOAT_EQ(q.x1, 35) << "a quarter of the bar";
    EXPECT_FLOAT_EQ(q.color.a, 0.5f);
    canvas->GetComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_EQ(Collect().quadCount(), 0u) << "a hidden group draws nothing";
}

TEST_F(UiDrawListTest, ALaterCanvasDrawsAboveAndASpriteWithAPictureIsItsOwnBatch) {
    // The upper canvas is created first, so that creation order alone would give the wrong result.
    auto* top = Canvas(5);
    Widget(top, {0, 0}, {10, 10})->AddComponent<Image>()->SetColor(Color{0, 0, 1, 1});
    auto* bottom = Canvas(0);
    auto* icon = Widget(bottom, {0, 0}, {10, 10})->AddComponent<Image>();
    icon->SetSprite(std::make_shared<Sprite>("Pistol", Vector2(128, 128)));
    sources.hasPicture = [](const std::string& name) { return name == "Pistol"; };
    UiDrawList list = Collect();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].sprite, "Pistol") << "the lower canvas first";
    EXPECT_EQ(list.batches[1].sprite, "");
    // A null hasPicture counts as having no pictures, so both images become plain rectangles and
    // can share a batch.
    sources.hasPicture = nullptr;
    list = Collect();
    ASSERT_EQ(list.batches.size(), 1u) << "without its picture the sprite is a colour rectangle";
}

TEST_F(UiDrawListTest, APressedButtonIsShadedAndAStickShowsWhereItIsPushed) {
    auto* canvas = Canvas(0);
    auto* button = Widget(canvas, {0, 0}, {50, 50})->AddComponent<Button>();
    auto* stick = Widget(canvas, {100, 0}, {100, 100})->AddComponent<VirtualJoystick>();
    const size_t idle = Collect().quadCount();
    EXPECT_EQ(idle, 3u) << "the button's face, the stick's base and handle";
    button->PointerDown();
    EXPECT_EQ(Collect().quadCount(), idle + 1);
    stick->SetInput(1, 0);
    UiDrawList list = Collect();
    // The stick was added last and draws its base before its handle, so the handle is the last
    // quad and the base the one before it.
    const GlyphAtlas::Quad& handle = list.batches[0].quads.back();
    // The base spans x from 100 to 200, so its centre is 150; the handle must lie over 20 further
    // right.
    EXPECT_GT(0.5f * (handle.x0 + handle.x1), 150.0f + 20.0f) << "pushed right of the base's centre";
    sources.stickBase[&stick->gameObject()] = Vector2(300, 150);
    list = Collect();
    const GlyphAtlas::Quad& base = list.batches[0].quads[list.batches[0].quads.size() - 2];
    EXPECT_FLOAT_EQ(0.5f * (base.x0 + base.x1), 300.0f) << "a moved stick's base is where the thumb came down";
}

TEST_F(UiDrawListTest, LabelsAreCentredAndColouredByTheirMarkup) {
    auto* canvas = Canvas(0);
    auto* text = Widget(canvas, {0, 0}, {400, 100})->AddComponent<Text>();
    text->SetText("A<color=red>B</color>");
    text->SetFontSize(28);
    UiDrawList list = Collect();
    ASSERT_EQ(list.quadCount(), 2u);
    // The two letters give two quads in reading order, so a.x0 and b.x1 are the label's outer
    // edges.
    const auto& a = list.batches[0].quads[0];
    const auto& b = list.batches[0].quads[1];
    EXPECT_EQ(a.color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(b.color, (Color{1, 0, 0, 1}));
    EXPECT_NEAR(0.5f * (a.x0 + b.x1), 200.0f, 4.0f) << "centred across the rectangle";
    EXPECT_GT(a.y0, 25.0f);
    EXPECT_LT(a.y1, 75.0f);
}

}  // namespace
}  // namespace engine
