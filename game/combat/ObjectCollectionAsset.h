#pragma once

#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/TemplateRef.h"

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
