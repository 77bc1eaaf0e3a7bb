/*
 * Ends a won story level by saving its results, then celebrating, then showing the victory panel.
 * FinishGame starts a coroutine and returns; that coroutine calls PreSaveLastGame before its wait,
 * so the record is written before the celebration. PreSaveLastGame is also bindable on its own,
 * and a second run with the same coins writes nothing, since each write needs a better value.
 */
#include "game/flow/GameEnding.h"

#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routines/Wait.h"
#include "game/flow/CanvasWin.h"
#include "game/flow/CaratulaBTC.h"
#include "game/flow/SaveGame.h"
#include "game/player/Player.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(GameEnding)

void GameEnding::Describe(engine::Fields& f) {
    f.Field("level", level);
    f.Field("player", player);
    f.Field("playerWinConfetti", playerWinConfetti);
    f.Field("btcCaratula", btcCaratula);
    f.Field("canvasWin", canvasWin);
    f.Method("FinishGame", &GameEnding::FinishGame);
    f.Method("PreSaveLastGame", &GameEnding::PreSaveLastGame);
}

void GameEnding::OnValidate() {
    if (!Save::SaveData::IsStoryLevel(level))
        engine::Log::Error("GameEnding on '" + gameObject().name() + "': level " + std::to_string(level) +
                           " is not a story level (1 to 5); its coins and progress will not be saved");
}

void GameEnding::PreSaveLastGame() {
    if (!Save::SaveData::IsStoryLevel(level)) return;
    Save::SaveData* data = Save::SaveGame::Data();
    if (!data) {
        engine::Log::Warning("GameEnding: no save state in this scene; level " + std::to_string(level) + " is not saved");
        return;
    }
    const int collected = btcCaratula ? btcCaratula->btcs : 0;
    // A level without a record counts as 0, so finishing with 0 coins writes nothing. With 7
    // stored, collecting 7 leaves the record alone and 8 replaces it.
    if (collected > data->CoinsOf(level).value_or(0)) data->SaveBTCPerLevel(level, collected);
    // Replaying level 2 with lastLevelCleared at 4 keeps the 4.
    if (data->lastLevelCleared < level) data->SaveLevelLastLevelCleared(level);
}

void GameEnding::FinishGame() { FinishGameTask().Forget(); }

engine::Task GameEnding::FinishGameTask() {
    PreSaveLastGame();
    if (auto* p = player.Get()) p->PlayerWin();
    if (auto* confetti = playerWinConfetti.Get()) {
        // The direct parent is switched on before Play, so confetti kept under a hidden parent can
        // show.
        if (engine::Transform* parent = confetti->transform().parent()) parent->gameObject().SetActive(true);
        confetti->Play();
    }
    co_await engine::Seconds(kCelebrationSeconds);
    if (auto* panel = canvasWin.Get()) panel->ShowCanvas(level);
}

}  // namespace DefaultNamespace
