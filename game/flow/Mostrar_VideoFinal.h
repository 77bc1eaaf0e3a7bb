#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {
class VideoPlayer;
}

namespace DefaultNamespace {

// The closing film: it starts when the scene loads, and when it ends the menu loads at once.
class Mostrar_VideoFinal : public engine::Behaviour {
    PB_COMPONENT(Mostrar_VideoFinal)
public:
    engine::Ref<engine::VideoPlayer> video;

    void Awake() override;
    void OnDestroy() override;

private:
    void VideoEnded(engine::VideoPlayer* player);
};

}  // namespace DefaultNamespace
