#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace engine {

// The base of everything drawn with a material. `enabled` shows or hides it.
// sharedMaterial() is the authored material, possibly used by many renderers; material() is this
// renderer's own instance, copied from the shared one on first use, so tinting one enemy red never
// tints the others. Replacing the shared material drops the instance.
//
// Authored fields: "material" (asset), "castShadows" (default true).
class Renderer : public Behaviour {
public:
    void Describe(Fields& f) override;

    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }

    Material& material();
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    bool hasMaterialInstance() const { return instance_ != nullptr; }

private:
    std::shared_ptr<Material> sharedMaterial_;
    std::shared_ptr<Material> instance_;
    bool castShadows_ = true;
};

}  // namespace engine
