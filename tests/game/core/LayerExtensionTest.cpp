/*
 * Checks how a layer index becomes a one-bit mask value and how bits are tested, added and removed
 * in a LayerMask. The mask operations accept either a ready-made bit or a GameObject, whose layer
 * index is turned into its bit first, so the expected values are raw mask numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/core/LayerExtension.h"

using namespace engine;

TEST(LayerExtension, BinaryLayerIsTheLayersOneBit) {
    struct Case {
        int layer;
        int bit;
    };
    // Indices wrap modulo 32: 40 becomes 8 and gives 256, and -1 becomes 31 and gives the sign
    // bit.
    const Case cases[] = {{0, 1}, {8, 256}, {30, 1 << 30}, {31, static_cast<int>(0x80000000u)}, {40, 256}, {-1, static_cast<int>(0x80000000u)}};
    for (const Case& c : cases) EXPECT_EQ(LayerExtension::GetBinaryLayer(c.layer), c.bit) << "layer " << c.layer;
}

TEST(LayerExtension, MaskOperationsWithBits) {
    EXPECT_TRUE(LayerExtension::HasLayer(LayerMask{256}, 256));
    EXPECT_FALSE(LayerExtension::HasLayer(LayerMask{257}, 2));
    EXPECT_TRUE(LayerExtension::HasLayer(LayerMask{0x80000000u}, LayerExtension::GetBinaryLayer(31)));

    LayerMask mask{257};
    LayerExtension::RemoveLayer(mask, 256);
    EXPECT_EQ(mask.value, 1u);
    LayerExtension::RemoveLayer(mask, 256);  // absent: unchanged
    EXPECT_EQ(mask.value, 1u);
    LayerExtension::AddLayer(mask, 4);
    EXPECT_EQ(mask.value, 5u);
}

TEST(LayerExtension, MaskOperationsWithAnObjectsLayer) {
    World world;
    GameObject* enemy = world.CreateGameObject("enemy");
    // Layer 9 is 1 << 9, or 512.
    enemy->SetLayer(9);
    EXPECT_EQ(LayerExtension::GetBinaryLayer(*enemy), 512);

    LayerMask mask = LayerMask::Nothing();
    EXPECT_FALSE(LayerExtension::HasLayer(mask, *enemy));
    LayerExtension::AddLayer(mask, *enemy);
    EXPECT_EQ(mask.value, 512u);
    EXPECT_TRUE(LayerExtension::HasLayer(mask, *enemy));
    LayerExtension::RemoveLayer(mask, *enemy);
    EXPECT_EQ(mask.value, 0u);
}
