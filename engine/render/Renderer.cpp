#include "engine/render/Renderer.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

namespace engine {

void Renderer::Describe(Fields& f) {
    f.Field("material", sharedMaterial_);
    f.Field("castShadows", castShadows_);
}

Material& Renderer::material() {
    if (!instance_) {
        instance_ = sharedMaterial_ ? sharedMaterial_->Clone() : std::make_shared<Material>();
        if (!sharedMaterial_) instance_->SetName(gameObject().name() + " (material)");
    }
    return *instance_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    instance_.reset();
}

}  // namespace engine
