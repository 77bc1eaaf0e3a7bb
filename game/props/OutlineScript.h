#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// An outline drawn by a child copy of the object's looks (its renderer and shape, nothing else:
// no collider, no body, no behaviour) in the outline material, whose shader grows it by
// "_ScaleFactor" and paints it "_OutlineColor".
class OutlineScript : public engine::Behaviour {
    PB_COMPONENT(OutlineScript)
public:
    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;

    engine::Renderer* outlineRenderer() const { return outlineRenderer_.Get(); }
    void SetOutline(std::shared_ptr<engine::Material> material, float scaleFactor, const engine::Color& color) {
        outlineMaterial_ = std::move(material);
        outlineScaleFactor_ = scaleFactor;
        outlineColor_ = color;
    }

private:
    engine::Renderer* CreateOutline(const std::shared_ptr<engine::Material>& material, float scaleFactor,
                                    const engine::Color& color);

    std::shared_ptr<engine::Material> outlineMaterial_;
    float outlineScaleFactor_ = 0;
    engine::Color outlineColor_;
    engine::Ref<engine::Renderer> outlineRenderer_;
};
