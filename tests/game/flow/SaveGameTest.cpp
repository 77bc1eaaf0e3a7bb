/*
 * Checks that SaveGame keeps a single instance: the first one reads the store, a later copy is
 * gone after a frame, and Data gives null while no instance lives.
 */
#include "game/flow/SaveGame.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/save/PlayerPrefs.h"

using namespace Save;
using flowtest::FlowTestWorld;

namespace {

TEST(SaveGame, TheFirstReadsTheStoreAndCopiesGiveWay) {
    FlowTestWorld f;
    // Written before the instance is made, because the instance takes its values from the store as
    // it starts.
    engine::PlayerPrefs::Current().SetInt("LastLevelCleared", 3);
    SaveGame* first = f.MakeSaveGame();
    EXPECT_EQ(SaveGame::Instance.Get(), first);
    ASSERT_NE(SaveGame::Data(), nullptr);
    EXPECT_EQ(SaveGame::Data()->lastLevelCleared, 3);

    SaveGame::Data()->SaveLevelLastLevelCleared(4);
    const engine::Ref<SaveGame> copy(f.MakeSaveGame());  // taken while it lives: it is gone after the frame
    f.Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(SaveGame::Instance.Get(), first);
    EXPECT_EQ(SaveGame::Data()->lastLevelCleared, 4) << "the state is never read again";
}

TEST(SaveGame, NoneWithoutASaveGame) {
    FlowTestWorld f;
    EXPECT_EQ(SaveGame::Data(), nullptr);
    SaveGame* game = f.MakeSaveGame();
    // The destruction takes effect at once, so Data must give null without a frame in between.
    f.world.DestroyImmediate(&game->gameObject());
    EXPECT_EQ(SaveGame::Data(), nullptr);
}

}  // namespace
