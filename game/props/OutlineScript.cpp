#include "game/props/OutlineScript.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(OutlineScript)

void OutlineScript::Describe(engine::Fields& f) {
    f.Field("outlineMaterial", outlineMaterial_);
    f.Field("outlineScaleFactor", outlineScaleFactor_);
    f.Field("outlineColor", outlineColor_);
}

void OutlineScript::OnValidate() {
    PropCheck::Require(*this, "outlineMaterial", static_cast<bool>(outlineMaterial_));
    PropCheck::Require(*this, "(renderer)", GetComponent<engine::Renderer>() != nullptr,
                       "has no renderer on its object to outline");
}

void OutlineScript::Start() {
    if (auto* r = CreateOutline(outlineMaterial_, outlineScaleFactor_, outlineColor_)) {
        outlineRenderer_ = r;
        r->SetEnabled(true);
    }
}

engine::Renderer* OutlineScript::CreateOutline(const std::shared_ptr<engine::Material>& material, float scaleFactor,
                                               const engine::Color& color) {
    auto* source = GetComponent<engine::Renderer>();
    if (!source) return nullptr;
    // Only the looks are copied: a copy of the whole object would also copy its behaviour (a
    // second enemy, a second pickup). At local zero with scale 1 it sits exactly on the object.
    engine::GameObject* copy = world().CreateGameObject(gameObject().name() + " (outline)", &gameObject());
    copy->SetLayer(gameObject().layer());
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalRotation({1, 0, 0, 0});
    copy->transform().SetLocalScale({1, 1, 1});
    engine::Renderer* r = nullptr;
    if (dynamic_cast<engine::SkinnedMeshRenderer*>(source)) r = copy->AddComponent<engine::SkinnedMeshRenderer>();
    else r = copy->AddComponent<engine::MeshRenderer>();
    r->SetShape(source->drawnShape());  // the copy has no collider to take it from
    r->SetSharedMaterial(material);
    r->material().SetColor("_OutlineColor", color);
    r->material().SetFloat("_ScaleFactor", scaleFactor);
    r->SetCastShadows(false);
    r->SetEnabled(false);
    return r;
}
