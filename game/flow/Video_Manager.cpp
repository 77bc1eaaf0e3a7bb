/*
 * Plays a film and then moves on to the next scene. Awake starts the player and subscribes to its
 * end; that event and the Jump method exposed in Describe lead to the same scene load. OnDestroy
 * takes the subscription back.
 */
#include "game/flow/Video_Manager.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/VideoPlayer.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(Video_Manager)

void Video_Manager::Describe(engine::Fields& f) { f.Method("Jump", &Video_Manager::Jump); }

void Video_Manager::Awake() {
    video = GetComponent<engine::VideoPlayer>();
    if (auto* v = video.Get()) {
        v->Play();
        v->loopPointReached.Add(this, &Video_Manager::VideoEnded);
    }
}

void Video_Manager::OnDestroy() {
    // The player may be gone before this object, so the Ref is resolved again here.
    if (auto* v = video.Get()) v->loopPointReached.Remove(this, &Video_Manager::VideoEnded);
}

void Video_Manager::VideoEnded(engine::VideoPlayer*) { Jump(); }

void Video_Manager::Jump() {
    auto& scenes = world().GetSystem<engine::SceneManager>();
    scenes.LoadScene(scenes.activeSceneBuildIndex() + 1);
}

}  // namespace DefaultNamespace
