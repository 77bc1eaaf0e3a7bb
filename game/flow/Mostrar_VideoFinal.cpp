/*
 * Plays the video found on its own object and loads the menu when the player raises
 * loopPointReached.
 */
#include "game/flow/Mostrar_VideoFinal.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/VideoPlayer.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(Mostrar_VideoFinal)

void Mostrar_VideoFinal::Awake() {
    video = GetComponent<engine::VideoPlayer>();
    if (auto* v = video.Get()) {
        v->Play();
        v->loopPointReached.Add(this, &Mostrar_VideoFinal::VideoEnded);
    }
}

void Mostrar_VideoFinal::OnDestroy() {
    // Receiver and method must match the pair added in Awake, or the player would keep a handler
    // to a destroyed component.
    if (auto* v = video.Get()) v->loopPointReached.Remove(this, &Mostrar_VideoFinal::VideoEnded);
}

void Mostrar_VideoFinal::VideoEnded(engine::VideoPlayer*) { world().GetSystem<engine::SceneManager>().LoadScene("Menu"); }

}  // namespace DefaultNamespace
