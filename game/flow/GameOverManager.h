#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/routines/Task.h"

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace DefaultNamespace {

// The defeat panel. The manager of the level in play is gameOverManager (from its first frame);
// the character's death calls CallGameOver, which shows the panel and fades it in over half the
// length of the state its animator plays (at once when that length is 0).
class GameOverManager : public engine::Behaviour {
    PB_COMPONENT(GameOverManager)
public:
    engine::Ref<engine::GameObject> GameOver;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Animator> animator;

    // Weak: the manager of a scene that is gone reads as none.
    static inline engine::Ref<GameOverManager> gameOverManager;

    void Describe(engine::Fields& f) override;
    void Start() override;

    void CallGameOver();
    // Shows the defeat panel of the level in play; a scene without one (a test arena) shows nothing.
    static void CallGameOverIfAny();

    bool isShown() const;

private:
    engine::Task FadeIn(float seconds);
};

}  // namespace DefaultNamespace
