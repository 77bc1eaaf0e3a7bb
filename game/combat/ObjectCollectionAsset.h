#pragma once

// Its items are object templates, a field type of the data loader; it compiles to nothing until
// the loader is in.
#if __has_include("engine/data/TemplateRef.h")
#include "engine/data/TemplateRef.h"
#define PB_OBJECT_COLLECTION 1
#elif __has_include("engine/scene/TemplateRef.h")
#include "engine/scene/TemplateRef.h"
#define PB_OBJECT_COLLECTION 1
#endif

#ifdef PB_OBJECT_COLLECTION
#include <vector>

#include "engine/data/Asset.h"

namespace DefaultNamespace {

// A list of object templates: a dying enemy drops one at random, the dog leaves all of them.
// A template listed twice is twice as likely.
class ObjectCollectionAsset : public engine::Asset {
    PB_ASSET(ObjectCollectionAsset)
public:
    std::vector<engine::TemplateRef> objectsData;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;

    // One item chosen uniformly; none from an empty collection.
    engine::TemplateRef GetRandomObject() const;
};

}  // namespace DefaultNamespace
#endif
