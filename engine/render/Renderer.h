#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/RenderShape.h"

namespace engine {

// The base of everything drawn with materials. `enabled` shows or hides it.
// sharedMaterials() are the authored materials, one per part of the drawn shape, possibly used by
// many renderers; material(i) is this renderer's own instance of the i-th, copied from the shared
// one on first use, so tinting one enemy red never tints the others. A renderer always has at
// least one material slot: with none authored, material() is a white one of its own. Replacing the
// shared materials drops the instances.
//
// Authored fields: "materials" (list of material assets), "material" (one asset: the short form
// that sets the first material), "castShadows" (default true), "shape" (see RenderShape; none =
// the object's collider).
class Renderer : public Behaviour {
public:
    void Describe(Fields& f) override;

    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }

    // The first material's instance.
    Material& material() { return material(0); }
    // The i-th material's instance (an index past the end gives the last slot).
    Material& material(size_t i);
    size_t materialCount() const { return sharedMaterials_.empty() ? 1 : sharedMaterials_.size(); }
    // The first authored material, or none.
    std::shared_ptr<Material> sharedMaterial() const;
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
    // Makes `material` the only one.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    bool hasMaterialInstance() const;
    // Sets the main colour of every material's instance (the red flash of a hit covers the body,
    // the clothes and the eyes alike).
    void SetColorOfAll(const Color& color);

    const RenderShape& shape() const { return shape_; }
    void SetShape(const RenderShape& shape) { shape_ = shape; }
    // The shape to draw: the authored one, or the collider's when none is authored.
    RenderShape drawnShape() const { return shape_.Resolve(gameObject()); }

    // The authored "material": it reads into the first slot of the list and is written as part of
    // "materials", never on its own.
    struct FirstMaterial {
        std::vector<std::shared_ptr<Material>>* list = nullptr;
    };

private:
    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    FirstMaterial firstMaterial_{&sharedMaterials_};
    std::vector<std::shared_ptr<Material>> instances_;  // by slot, made on first use
    bool castShadows_ = true;
    RenderShape shape_;
};

}  // namespace engine
