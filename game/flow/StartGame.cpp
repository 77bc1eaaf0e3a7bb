/*
 * Runs a level's opening as one coroutine: an optional film, then music, a stopped player, the
 * boss presentation and its fade, and finally control given back. The order matters, because the
 * player is stopped before the wait for the loading screen and released only after the fade.
 * References are fetched again after each wait, since their objects may be gone by then.
 */
#include "game/flow/StartGame.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/video/VideoPlayer.h"
#include "game/flow/FakeLoading.h"
#include "game/player/Player.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(StartGame)

void StartGame::Describe(engine::Fields& f) {
    f.Field("bossPresentation", bossPresentation);
    f.Field("bossPresentationCanvasGroup", bossPresentationCanvasGroup);
    f.Field("videoPlayer", videoPlayer);
    f.Field("baseGameSource", baseGameSource);
    f.Field("waitForVideoPlayer", waitForVideoPlayer);
    f.Field("canvasGroup", canvasGroup);
    f.Field("timeToHide", timeToHide);
    f.Field("player", player);
    f.Field("canvasMovie", canvasMovie);
    f.Method("SkipVideo", &StartGame::SkipVideo);
}

void StartGame::Start() { StartRoutine(StartSequence()); }

namespace {
void ShowGroup(engine::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetBlocksRaycasts(shown);
    group->SetInteractable(shown);
}
}  // namespace

engine::Routine StartGame::StartSequence() {
    if (waitForVideoPlayer && videoPlayer) {
        videoPlayer->Play();
        co_await engine::EndOfFrame();
        ShowGroup(canvasMovie.Get(), true);
        // Read after Play and a frame's end; a missing player or a length of 0 skips the loop.
        const double length = videoPlayer ? videoPlayer->length() : 0.0;
        // The film's end is judged by summed frame time, not by the player, and skipVideo ends it
        // early.
        for (double c = 0; c < length && !skipVideo;) {
            c += engine::Time::deltaTime();
            co_await engine::NextFrame();
        }
        if (auto* video = videoPlayer.Get()) video->Stop();
        ShowGroup(canvasMovie.Get(), false);
    }
    if (auto* music = baseGameSource.Get()) music->Play();
    if (auto* group = canvasGroup.Get()) group->SetInteractable(false);
    if (auto* p = player.Get()) p->StopPlayer(true);

    // Keeps the presentation's time from running out under the loading overlay. Without a loader
    // IsBusy is false, so the sequence goes on.
    co_await engine::Until([] { return !FakeLoading::IsBusy(); });

    if (auto* presentation = bossPresentation.Get()) presentation->SetActive(true);
    co_await engine::Seconds(kPresentationSeconds);
    for (float t = 0; t < timeToHide;) {
        t += engine::Time::deltaTime();
        // With timeToHide 2, t at 0.5 gives alpha 0.75. A timeToHide of 0 never enters the loop,
        // so nothing divides by zero.
        if (auto* group = bossPresentationCanvasGroup.Get()) group->SetAlpha(1.0f - t / timeToHide);
        co_await engine::NextFrame();
    }
    // The last step can pass the end, as t at 2.02 of 2 gives -0.01, so alpha is set to exactly 0.
    if (auto* group = bossPresentationCanvasGroup.Get()) group->SetAlpha(0);
    if (auto* p = player.Get()) p->StopPlayer(false);
    if (auto* group = canvasGroup.Get()) group->SetInteractable(true);
    finished_ = true;
}

}  // namespace DefaultNamespace
