/*
 * Keeps a list of templates and draws one at random; an empty list is reported at validation and
 * yields an empty reference.
 */
#include "game/combat/ObjectCollectionAsset.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"

namespace DefaultNamespace {

PB_REGISTER_ASSET(ObjectCollectionAsset)

void ObjectCollectionAsset::Describe(engine::Fields& f) { f.Field("objectsData", objectsData); }

void ObjectCollectionAsset::OnValidate() {
    if (objectsData.empty()) engine::Log::Error(path() + ": objectsData is empty; it gives no object");
}

engine::TemplateRef ObjectCollectionAsset::GetRandomObject() const {
    if (objectsData.empty()) return {};
    // Relies on the integer Range leaving out its upper bound: 3 entries give 0, 1 or 2.
    return objectsData[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(objectsData.size())))];
}

}  // namespace DefaultNamespace
