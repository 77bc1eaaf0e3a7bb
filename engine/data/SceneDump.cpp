/*
 * Writes live objects as a JSON document of nested records with their components and children.
 * DumpRoots goes over the hierarchies twice: AssignIds first gives each object a unique id, then
 * WriteObject writes the records, so a reference can name an object that is written later or under
 * another root. Both passes share one DumpContext, whose ids decide what counts as inside the
 * dump; a reference to something outside is written as null.
 */
#include "engine/data/SceneDump.h"

#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/Fields.h"

namespace engine {

namespace {

class DumpContext : public SaveContext {
public:
    std::unordered_map<const GameObject*, std::string> ids;

    Json WriteReference(const Object* target) override {
        const GameObject* go = dynamic_cast<const GameObject*>(target);
        const Component* component = nullptr;
        if (!go)
            if ((component = dynamic_cast<const Component*>(target))) go = &component->gameObject();
        if (!go) return nullptr;
        auto it = ids.find(go);
        if (it == ids.end()) return nullptr;  // outside the dump
        Json ref{{"ref", it->second}};
        // A Transform needs no component key. For other types the index counts earlier components
        // of the same type: the first is written without one, the third gets "index": 2.
        if (component && !dynamic_cast<const Transform*>(component)) {
            const std::string& type = component->Type().name;
            ref["component"] = type;
            int index = 0;
            for (auto& c : go->components()) {
                if (c.get() == component) break;
                if (c->Type().name == type) ++index;
            }
            if (index > 0) ref["index"] = index;
        }
        return ref;
    }

    Json WriteAsset(const Asset* asset) override {
        if (!asset || asset->path().empty()) return nullptr;
        return Json{{"asset", asset->path()}};
    }
};

// The result holds no slash and is not empty: "UI/Panel" gives "UI_Panel", an empty name gives
// "object".
std::string IdBase(const std::string& name) {
    std::string id = name;
    for (char& ch : id)
        if (ch == '/') ch = '_';
    return id.empty() ? "object" : id;
}

void AssignIds(GameObject& go, DumpContext& ctx, std::set<std::string>& used) {
    std::string base = IdBase(go.name());
    std::string id = base;
    // Three objects named "Enemy" get "Enemy", "Enemy_2" and "Enemy_3". Each candidate is tested,
    // so if an object called "Enemy_2" came earlier, the second "Enemy" becomes "Enemy_3".
    for (int n = 2; used.count(id); ++n) id = base + "_" + std::to_string(n);
    used.insert(id);
    ctx.ids[&go] = id;
    for (Transform* child : go.transform().children()) AssignIds(child->gameObject(), ctx, used);
}

Json Vec(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

Json WriteObject(GameObject& go, DumpContext& ctx, bool top) {
    Json o = Json::object();
    o["id"] = ctx.ids[&go];
    o["name"] = go.name();
    o["tag"] = go.tag();
    const std::string& layerName = Layers::LayerToName(go.layer());
    // A layer without a name is written as its number.
    if (layerName.empty()) o["layer"] = go.layer();
    else o["layer"] = layerName;
    o["active"] = go.activeSelf();
    // A dumped child of some other object becomes a root: keep where it stands in the world.
    const Transform& t = go.transform();
    const bool world = top && t.parent();
    o["position"] = Vec(world ? t.position() : t.localPosition());
    o["rotation"] = FieldCodec<Quaternion>::Write(world ? t.rotation() : t.localRotation(), ctx);
    o["scale"] = Vec(world ? t.lossyScale() : t.localScale());
    Json components = Json::array();
    for (auto& c : go.components()) {
        if (dynamic_cast<Transform*>(c.get())) continue;
        Component* component = c.get();
        Json fields = detail::WriteRecord([component](Fields& f) { component->Describe(f); }, ctx);
        Json entry = Json::object();
        entry["type"] = component->Type().name;
        // The key is written just for a disabled behaviour, so its absence means enabled.
        if (auto* b = dynamic_cast<Behaviour*>(component); b && !b->enabled()) entry["enabled"] = false;
        // The fields share the entry with the keys above, so a described field must not be named
        // type or enabled, or it would replace that value.
        for (auto it = fields.begin(); it != fields.end(); ++it) entry[it.key()] = it.value();
        components.push_back(std::move(entry));
    }
    if (!components.empty()) o["components"] = std::move(components);
    Json children = Json::array();
    // Passing false keeps children at their local placement, since their parent is written along
    // with them.
    for (Transform* child : go.transform().children()) children.push_back(WriteObject(child->gameObject(), ctx, false));
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

}  // namespace

Json SceneDump::DumpRoots(const std::vector<GameObject*>& roots) {
    DumpContext ctx;
    std::set<std::string> used;
    for (GameObject* r : roots)
        if (r) AssignIds(*r, ctx, used);
    Json objects = Json::array();
    for (GameObject* r : roots)
        if (r) objects.push_back(WriteObject(*r, ctx, true));
    return Json{{"objects", std::move(objects)}};
}

Json SceneDump::DumpHierarchy(GameObject& root) { return DumpRoots({&root}); }

Json SceneDump::DumpScene(World& world, int scene) { return DumpRoots(world.RootsOfScene(scene)); }

}  // namespace engine
