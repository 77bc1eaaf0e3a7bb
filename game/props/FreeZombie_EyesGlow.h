#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/data/Fields.h"
#include "engine/render/Material.h"

// Whether a zombie's eyes glow, set on its body material when the level is loaded (the authoring
// step): glowing eyes turn on the material's "_EMISSION" at full exposure. It changes the shared
// material, so every zombie wearing it glows alike. Nothing happens during play.
class FreeZombie_EyesGlow : public engine::Behaviour {
    PB_COMPONENT(FreeZombie_EyesGlow)
public:
    enum class EyesGlow { No = 0, Yes = 1 };

    std::vector<std::shared_ptr<engine::Material>> BodyMaterials = std::vector<std::shared_ptr<engine::Material>>(1);
    EyesGlow eyesGlow = EyesGlow::No;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;

private:
    int eyesTyp_ = 0;  // never read
};

PB_ENUM_NAMES(FreeZombie_EyesGlow::EyesGlow, "No", "Yes")
