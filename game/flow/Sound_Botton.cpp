/*
 * Adds an audio source to the button's object at start and subscribes PlaySound to the click,
 * looking both components up when needed instead of storing pointers.
 */
#include "game/flow/Sound_Botton.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(Sound_Botton)

void Sound_Botton::Describe(engine::Fields& f) {
    f.Field("clip", clip);
    f.Method("PlaySound", &Sound_Botton::PlaySound);
}

engine::AudioSource* Sound_Botton::source() const { return GetComponent<engine::AudioSource>(); }
engine::Button* Sound_Botton::btn() const { return GetComponent<engine::Button>(); }

void Sound_Botton::Start() {
    auto* added = gameObject().AddComponent<engine::AudioSource>();
    // Keeps the added source from playing by itself; sound comes only through PlayOneShot.
    added->SetPlayOnAwake(false);
    if (auto* b = btn()) b->onClick.Add(this, &Sound_Botton::PlaySound);
}

void Sound_Botton::PlaySound() {
    if (soundPlayed) return;
    // Set before the clip is checked, so a first call without a clip also uses up the single play.
    soundPlayed = true;
    if (auto* s = source(); s && clip) s->PlayOneShot(clip);
}

}  // namespace DefaultNamespace
