/*
 * Builds deep copies of live object hierarchies and of templates. CopyHierarchy works in two
 * passes: it first creates the objects and components inside a creation batch, noting in a
 * HierarchyCopy map which original became which copy, then copies the described fields with that
 * map at hand to turn inner references towards the copy. The public functions place the root and
 * then close the batch, which lets the copy wake. A template that holds a file goes through
 * SceneLoader instead, in the same order: place first, wake after.
 */
#include "engine/data/Instantiate.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"

namespace engine {

namespace {

struct FieldSlot {
    void* field;
    const FieldOps* ops;
};

// Records what Describe offers without reading or writing a value, so the fields of two components
// can be paired by position afterwards. The slots keep the address of each FieldOps, which must
// therefore outlive the Describe call.
class FieldList : public Fields {
public:
    std::vector<FieldSlot> slots;

protected:
    void OnField(const char*, void* field, const FieldOps& ops) override { slots.push_back({field, &ops}); }
};

class HierarchyCopy : public CopyContext {
public:
    std::unordered_map<Object*, Object*> map;
    // Null means the object lies outside the copied hierarchy, or is a component whose copy could
    // not be made; the field's copy operation decides what to do then.
    Object* Remap(Object* original) override {
        auto it = map.find(original);
        return it == map.end() ? nullptr : it->second;
    }
};

GameObject* CopyOne(GameObject& original, GameObject* copyParent, World& world, HierarchyCopy& copy,
                    std::vector<std::pair<Component*, Component*>>& components) {
    GameObject* go = world.CreateGameObject(original.name(), copyParent);
    copy.map[&original] = go;
    // The Transform is mapped here because the loop below skips it: it comes with the new object
    // and is not added as a component.
    copy.map[&original.transform()] = &go->transform();
    go->SetTag(original.tag());
    go->SetLayer(original.layer());
    go->transform().SetLocalPosition(original.transform().localPosition());
    go->transform().SetLocalRotation(original.transform().localRotation());
    go->transform().SetLocalScale(original.transform().localScale());
    go->SetActive(original.activeSelf());
    for (auto& c : original.components()) {
        if (dynamic_cast<Transform*>(c.get())) continue;
        Component* made = go->AddComponent(c->Type());
        if (!made) {
            Log::Warning("the copy of \"" + original.name() + "\" lacks its " + c->Type().name + ", which cannot be made");
            continue;
        }
        copy.map[c.get()] = made;
        components.emplace_back(c.get(), made);
        auto* from = dynamic_cast<Behaviour*>(c.get());
        auto* to = dynamic_cast<Behaviour*>(made);
        if (from && to) to->SetEnabled(from->enabled());
    }
    return go;
}

GameObject* CopyHierarchy(GameObject& original, GameObject* parent, HierarchyCopy& copy) {
    World& world = original.world();
    // This return comes before the batch is opened, so a caller that gets null must not close one.
    if (parent && &parent->world() != &world) {
        Log::Error("cannot copy \"" + original.name() + "\" under an object of another world");
        return nullptr;
    }
    // The whole original is listed before anything is made, so a copy placed under the original
    // itself is never copied again.
    std::vector<std::pair<GameObject*, size_t>> originals;  // object, index of its parent in the list
    originals.emplace_back(&original, 0);
    // The list grows while it is walked, hence the index in place of iterators. Parents come
    // before their children: a root, its children A and B, and A's child C give the parent indexes
    // 0, 0, 0, 1, so made[] already holds the parent when a copy needs it.
    for (size_t i = 0; i < originals.size(); ++i)
        for (Transform* child : originals[i].first->transform().children())
            originals.emplace_back(&child->gameObject(), i);
    world.BeginCreationBatch();
    std::vector<std::pair<Component*, Component*>> components;
    std::vector<GameObject*> made;
    for (size_t i = 0; i < originals.size(); ++i)
        made.push_back(CopyOne(*originals[i].first, i == 0 ? parent : made[originals[i].second], world, copy, components));
    GameObject* root = made.front();
    // Fields wait until the whole map is filled, since a field may refer to an object later in the
    // list.
    for (auto& [from, to] : components) {
        FieldList source, target;
        from->Describe(source);
        to->Describe(target);
        // Fields are matched by order of declaration; the smaller count keeps the index inside
        // both lists if the two Describe calls differ.
        size_t n = std::min(source.slots.size(), target.slots.size());
        for (size_t i = 0; i < n; ++i) source.slots[i].ops->copy(source.slots[i].field, target.slots[i].field, copy);
    }
    root->SetName(original.name() + "(Clone)");
    return root;
}

}  // namespace

GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation, GameObject* parent) {
    HierarchyCopy copy;
    GameObject* root = CopyHierarchy(original, parent, copy);
    if (!root) return nullptr;
    root->transform().SetPositionAndRotation(position, rotation);
    Ref<GameObject> alive(root);  // its own Awake may destroy it
    original.world().EndCreationBatch();
    return alive.Get();
}

GameObject* Instantiate(GameObject& original, GameObject* parent) {
    HierarchyCopy copy;
    GameObject* root = CopyHierarchy(original, parent, copy);
    if (!root) return nullptr;
    Ref<GameObject> alive(root);
    original.world().EndCreationBatch();
    return alive.Get();
}

Component* InstantiateComponent(Component& original, const Vector3& position, const Quaternion& rotation,
                                GameObject* parent) {
    HierarchyCopy copy;
    GameObject* root = CopyHierarchy(original.gameObject(), parent, copy);
    if (!root) return nullptr;
    root->transform().SetPositionAndRotation(position, rotation);
    // The index operator gives null for a component that was not copied, and the weak handle turns
    // null if the copy is destroyed as it wakes.
    Ref<Component> result(static_cast<Component*>(copy.map[&original]));
    original.world().EndCreationBatch();
    return result.Get();
}

GameObject* Instantiate(World& world, const TemplateRef& source, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent) {
    if (GameObject* prototype = source.prototype()) {
        if (&prototype->world() != &world) {
            Log::Error("cannot copy \"" + prototype->name() + "\" into another world");
            return nullptr;
        }
        return Instantiate(*prototype, position, rotation, parent);
    }
    const auto& file = source.file();
    if (!file) {
        Log::Error("Instantiate: the template is none (never set, or its object was destroyed)");
        return nullptr;
    }
    if (parent && &parent->world() != &world) {
        Log::Error("cannot build " + file->display() + " under an object of another world");
        return nullptr;
    }
    SceneLoader loader(world);
    LoadResult r = loader.PrepareTemplate(*file, parent);
    if (!r || r.roots.empty()) return nullptr;  // the loader logged why
    GameObject* root = r.roots.front();
    root->SetName(root->name() + "(Clone)");
    root->transform().SetPositionAndRotation(position, rotation);
    Ref<GameObject> alive(root);
    loader.Wake();
    return alive.Get();
}

GameObject* Instantiate(const TemplateRef& source, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent) {
    // If the parent and the prototype live in different worlds, the parent's is chosen and the
    // call below then refuses the copy with an error.
    World* world = parent ? &parent->world() : source.prototype() ? &source.prototype()->world() : World::Current();
    if (!world) {
        Log::Error("Instantiate: no world to build in");
        return nullptr;
    }
    return Instantiate(*world, source, position, rotation, parent);
}

}  // namespace engine
