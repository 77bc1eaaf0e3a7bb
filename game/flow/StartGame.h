#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class AudioSource;
class CanvasGroup;
class GameObject;
class VideoPlayer;
}  // namespace engine
namespace Script {
class Player;
}

namespace DefaultNamespace {

// The start of a story level, run once from its first frame: the intro film if there is one (the
// skip button ends it), the level music, the character held while the loading screen finishes, the
// boss presentation for 4 s and its fade, then control to the player.
class StartGame : public engine::Behaviour {
    PB_COMPONENT(StartGame)
public:
    static constexpr float kPresentationSeconds = 4.0f;

    engine::Ref<engine::GameObject> bossPresentation;
    engine::Ref<engine::CanvasGroup> bossPresentationCanvasGroup;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::AudioSource> baseGameSource;
    bool waitForVideoPlayer = true;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float timeToHide = 0.5f;
    engine::Ref<Script::Player> player;
    engine::Ref<engine::CanvasGroup> canvasMovie;

    void Describe(engine::Fields& f) override;
    void Start() override;

    void SkipVideo() { skipVideo = true; }
    // The sequence has handed control to the player.
    bool finished() const { return finished_; }

private:
    engine::Routine StartSequence();

    bool skipVideo = false;
    bool finished_ = false;
};

}  // namespace DefaultNamespace
