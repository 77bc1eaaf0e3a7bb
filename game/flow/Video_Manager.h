#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {
class VideoPlayer;
}

namespace DefaultNamespace {

// A film scene: the film on this object starts when the scene loads; when it ends, or on Jump (the
// skip button), the next scene in build order loads at once.
class Video_Manager : public engine::Behaviour {
    PB_COMPONENT(Video_Manager)
public:
    engine::Ref<engine::VideoPlayer> video;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
    void Jump();

private:
    void VideoEnded(engine::VideoPlayer* player);
};

}  // namespace DefaultNamespace
