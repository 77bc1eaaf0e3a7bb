#pragma once

#include <memory>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/render/Material.h"

namespace engine {

// The scene's sky: a material drawn behind everything, turned about the vertical axis by its
// float "_Rotation" (degrees). Scripts turn it through SetRotation or by writing "_Rotation" on
// material(), this sky's own copy of the authored material, so turning it never edits the asset.
// One sky per scene: Current() is the first enabled one of the current world.
//
// Authored fields: "material" (asset), "rotation" (degrees, default 0: the starting "_Rotation").
class Sky : public Behaviour {
    PB_COMPONENT(Sky)
public:
    void Describe(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Material& material();
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    // Drops the sky's copy: the new material's own "_Rotation" stands.
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        sharedMaterial_ = std::move(material);
        instance_.reset();
    }
    float rotation() { return material().GetFloat("_Rotation"); }
    void SetRotation(float degrees) { material().SetFloat("_Rotation", degrees); }

    static Sky* Current();

private:
    std::shared_ptr<Material> sharedMaterial_;
    std::shared_ptr<Material> instance_;
    float rotation_ = 0.0f;
};

}  // namespace engine
