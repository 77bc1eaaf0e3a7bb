/*
 * Keeps one list of enabled skies shared by all worlds, from which Current picks the first active
 * one of the current world. The private material copy is made on the first call of material(),
 * which Awake already triggers.
 */
#include "engine/render/Sky.h"

#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(Sky)

namespace {
// Enabled skies of every world, in the order they were enabled.
std::vector<Ref<Sky>>& EnabledSkies() {
    static std::vector<Ref<Sky>> skies;
    return skies;
}
}  // namespace

void Sky::Describe(Fields& f) {
    f.Field("material", sharedMaterial_);
    f.Field("rotation", rotation_);
}

// A rotation of 0 gives way to a "_Rotation" the material already has: with 30 in the material, 0
// leaves 30 and 90 replaces it.
void Sky::Awake() {
    if (!material().HasFloat("_Rotation") || rotation_ != 0.0f) SetRotation(rotation_);
}

void Sky::OnEnable() { EnabledSkies().emplace_back(this); }

void Sky::OnDisable() {
    std::erase_if(EnabledSkies(), [this](const Ref<Sky>& s) { return s.IsNull() || s == this; });
}

Material& Sky::material() {
    if (!instance_) {
        instance_ = sharedMaterial_ ? sharedMaterial_->Clone() : std::make_shared<Material>();
        if (!sharedMaterial_) instance_->SetName(gameObject().name() + " (sky)");
    }
    return *instance_;
}

Sky* Sky::Current() {
    World* world = World::Current();
    if (!world) return nullptr;
    for (auto& s : EnabledSkies()) {
        Sky* sky = s.Get();
        if (sky && &sky->world() == world && sky->isActiveAndEnabled()) return sky;
    }
    return nullptr;
}

}  // namespace engine
