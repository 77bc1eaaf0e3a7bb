/*
 * Keeps a renderer's authored materials and the private copies made from them. material(i) clones
 * the shared material of a slot on first use and returns the same copy afterwards, until
 * SetSharedMaterials empties the instances.
 */
#include "engine/render/Renderer.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

namespace engine {

// Lets "material" act as a view of the list's first slot. Write gives null and Copy does nothing
// because the list itself carries the data; copying the pointer would tie one renderer to
// another's list.
template <>
struct FieldCodec<Renderer::FirstMaterial> {
    static std::string Kind() { return "an asset {\"asset\": path}"; }
    static void Read(Renderer::FirstMaterial& f, const Json& v, LoadContext& ctx) {
        if (v.is_null()) return;
        std::shared_ptr<Material> m;
        FieldCodec<std::shared_ptr<Material>>::Read(m, v, ctx);
        if (f.list->empty()) f.list->push_back(std::move(m));
        else f.list->front() = std::move(m);
    }
    static Json Write(const Renderer::FirstMaterial&, SaveContext&) { return nullptr; }
    static void Copy(const Renderer::FirstMaterial&, Renderer::FirstMaterial&, CopyContext&) {}
};

void Renderer::Describe(Fields& f) {
    f.Field("materials", sharedMaterials_);
    f.Field("material", firstMaterial_);
    f.Field("castShadows", castShadows_);
    f.Field("shape", shape_);
}

Material& Renderer::material(size_t i) {
    if (instances_.size() < materialCount()) instances_.resize(materialCount());
    // materialCount() is at least 1, so the subtraction cannot wrap.
    if (i >= instances_.size()) i = instances_.size() - 1;  // out of range: the last slot, never past it
    auto& instance = instances_[i];
    if (!instance) {
        const auto& shared = i < sharedMaterials_.size() ? sharedMaterials_[i] : nullptr;
        instance = shared ? shared->Clone() : std::make_shared<Material>();
        if (!shared) instance->SetName(gameObject().name() + " (material)");
    }
    return *instance;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    std::vector<std::shared_ptr<Material>> one;
    // A null material leaves the list empty, and the renderer falls back to its single white slot.
    if (material) one.push_back(std::move(material));
    SetSharedMaterials(std::move(one));
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    sharedMaterials_ = std::move(materials);
    // The copies belong to the old materials. References obtained from material() end here.
    instances_.clear();
}

bool Renderer::hasMaterialInstance() const {
    for (auto& m : instances_)
        if (m) return true;
    return false;
}

void Renderer::SetColorOfAll(const Color& color) {
    // Creates the instance of each slot that has none yet.
    for (size_t i = 0; i < materialCount(); ++i) material(i).SetColor(color);
}

}  // namespace engine
