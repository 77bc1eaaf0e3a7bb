#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace DefaultNamespace {

// The pause panel: the key P or its button shows it and stops scaled time; Continuar hides it and
// resumes; Menú leaves through the loading screen, which puts time back to normal.
class PauseMenu : public engine::Behaviour {
    PB_COMPONENT(PauseMenu)
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Describe(engine::Fields& f) override;
    void Update() override;

    void ShowMenu();
    void HideMenu();
    void GoToMenu();
    bool isShown() const;
};

}  // namespace DefaultNamespace
