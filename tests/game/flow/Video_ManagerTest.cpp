/*
 * Plays a clip of known length in a test world and checks which scene is active afterwards.
 * MakeFilm puts a video player and the component under test on one object. Each test loads its
 * starting scene first, then makes the film, lets the world run and compares the active scene's
 * name.
 */
#include "game/flow/Video_Manager.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/VideoPlayer.h"
#include "game/flow/Mostrar_VideoFinal.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

template <class T>
T* MakeFilm(FlowTestWorld& f, float length) {
    f.world.BeginCreationBatch();
    engine::GameObject* o = f.world.CreateGameObject("Video");
    // The clip is set before the component is added, so the player already has its film by then.
    o->AddComponent<engine::VideoPlayer>()->SetClip(engine::VideoClip::Make("film", length));
    T* t = o->AddComponent<T>();
    f.world.EndCreationBatch();
    return t;
}

TEST(Video_Manager, TheFilmsEndLoadsTheNextSceneInBuildOrder) {
    FlowTestWorld f;
    ASSERT_TRUE(f.scenes().LoadSceneNow("Intro"));
    auto* film = MakeFilm<Video_Manager>(f, 2.0f);
    EXPECT_TRUE(film->video->isPlaying());
    // 1.9 s is just short of the 2 s clip and 0.2 s more makes 2.1, so the change is pinned
    // between the two.
    f.world.RunFor(1.9);
    EXPECT_EQ(f.scenes().activeSceneName(), "Intro");
    f.world.RunFor(0.2);
    EXPECT_EQ(f.scenes().activeSceneName(), "Level_1");
}

TEST(Video_Manager, JumpSkipsTheFilm) {
    FlowTestWorld f;
    ASSERT_TRUE(f.scenes().LoadSceneNow("Intro"));
    auto* film = MakeFilm<Video_Manager>(f, 45.0f);
    f.Frames(3);
    // A 45 s film is nowhere near its end after three frames, so only Jump can cause the change.
    film->Jump();
    f.Frames(1);
    EXPECT_EQ(f.scenes().activeSceneName(), "Level_1");
}

TEST(Mostrar_VideoFinal, TheClosingFilmsEndLoadsTheMenu) {
    FlowTestWorld f;
    ASSERT_TRUE(f.scenes().LoadSceneNow("Creditos"));
    MakeFilm<Mostrar_VideoFinal>(f, 1.0f);
    f.world.RunFor(1.1);
    EXPECT_EQ(f.scenes().activeSceneName(), "Menu");
}

}  // namespace
