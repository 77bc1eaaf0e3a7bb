/*
 * Turns parsed JSON into a hierarchy of sleeping objects, in three passes that Run drives over one
 * Build. The first pass creates objects and components, expands template instances and fills the
 * id tables, and queues each component's JSON in pending instead of reading it. SetValues then
 * reads that queue, when every id is known, and Validate calls OnValidate once all values are in
 * place. The Prepare methods end with the world's creation batch still open, so each must be
 * followed by Wake or Discard, while the Load methods wake at once. Errors travel as exceptions up
 * to Run, which destroys what was built and returns them in a LoadResult.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Fields.h"
#include "engine/data/Tags.h"
#include "engine/data/TemplateFile.h"
#include "engine/scene/OnDestroyCall.h"

namespace engine {

namespace {

// Deeper hierarchies are refused before they can exhaust the stack.
constexpr int kMaxDepth = 64;

// The keys a plain object may hold. "addComponents" and "overrides" are absent because they mean
// something on a template instance alone, so on an object without "template" they are refused as
// unknown keys.
const std::vector<std::string> kObjectKeys = {"id",    "name",  "tag",        "layer",   "active",
                                              "position", "rotation", "scale", "components", "children"};
const std::vector<std::string> kInstanceKeys = {"template", "id",       "name",  "tag",        "layer",
                                                "active",   "position", "rotation", "scale",   "components",
                                                "addComponents", "children", "overrides"};
// An override cannot change an object's "id" or swap its "template", and it holds no nested
// "overrides": an object deeper in the template is reached by a joined key such as "gun/muzzle"
// instead.
const std::vector<std::string> kOverrideKeys = {"name",  "tag",        "layer",         "active",  "position",
                                                "rotation", "scale", "components", "addComponents", "children"};

// Carries a finished message that already names the file and the object. Having its own type lets
// the catch blocks below tell it from a bare field error, which still needs that prefix.
class LoadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// One file's id namespace: the scene, or one instance of a template.
struct Scope {
    std::string display;  // "content/scenes/Level_1.json"
    std::string note;     // where this template instance sits, for its errors
    // For an instance with an id, its inner table is also copied into the enclosing one under
    // "instance/local" keys, so a lookup here is one flat find however deep the templates nest.
    std::unordered_map<std::string, GameObject*> ids;
};

// Values that never hold references (position, rotation, scale).
class PlainContext : public LoadContext {
public:
    // Placement values are read while objects are still being created, when an id may not be
    // registered yet, so a reference there is refused rather than looked up too early.
    Object* ResolveReference(const Json&) override { throw FieldError("a reference cannot be used here"); }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { throw FieldError("an asset cannot be used here"); }
};

// Counts the components whose type name equals the given one, in the object's component order.
// With components A, B, A and index 1, the first A compares 0 with 1 and raises the count, B fails
// the name test and leaves the count alone, and the second A matches. Returns null when there are
// too few.
Component* NthComponent(GameObject& go, const std::string& type, int index) {
    int seen = 0;
    for (auto& c : go.components())
        if (c->Type().name == type && seen++ == index) return c.get();
    return nullptr;
}

}  // namespace

struct SceneLoader::Build : LoadContext {
    // Work put off until all objects exist. The raw pointers are borrowed: the JSON belongs to the
    // caller's document or to a template kept in held, and the scope to scopes, so all of these
    // must stay in place until Validate has run.
    struct Pending {
        Component* component;
        const Json* fields;
        Scope* scope;
        std::string where;  // object "x": component "T"
        // True for an entry that changes a component the template made, which therefore has an
        // earlier entry of its own in the queue.
        bool isOverride;
    };

    explicit Build(World& w) : world(w) {}

    // With reportAll, a component's failure is kept and the load goes on to the next component.
    bool reportAll = false;
    std::vector<std::string> errors;
    // Collects LoadFailure and nothing else, so the callable has to turn other exceptions into one
    // through Fail. Failures thrown while objects are being created do not pass through here and
    // end the load even with reportAll set.
    template <class F>
    void EachComponent(F&& f) {
        try {
            f();
        } catch (const LoadFailure& e) {
            if (!reportAll) throw;
            errors.push_back(e.what());
        }
    }

    World& world;
    // Held through pointers because Scope references stay in use while nested instances append
    // more scopes. Growing a vector of plain Scope values would move them and leave those
    // references dangling.
    std::vector<std::unique_ptr<Scope>> scopes;
    std::vector<Pending> pending;
    // The topmost objects of this load, which is what a failed or discarded load destroys. An
    // object made under a caller's parent counts as a root here too.
    std::vector<Ref<GameObject>> roots;
    std::vector<std::string> templateStack;  // instances being expanded, to refuse a file containing itself
    // Keeps each expanded template's JSON alive, since pending points into it.
    std::vector<std::shared_ptr<const TemplateFile>> held;
    Scope* current = nullptr;  // the namespace references resolve in

    Scope& NewScope(std::string display, std::string note) {
        scopes.push_back(std::make_unique<Scope>());
        scopes.back()->display = std::move(display);
        scopes.back()->note = std::move(note);
        return *scopes.back();
    }

    // Builds "file: where: what" and adds the scope's note. For a Gun template inside Enemy inside
    // a level, the message starts with the Gun file and ends with the instance in the Enemy file,
    // then the instance in the level, so the whole chain can be followed from the inside out.
    [[noreturn]] static void Fail(const Scope& scope, const std::string& where, const std::string& what) {
        throw LoadFailure(scope.display + ": " + (where.empty() ? "" : where + ": ") + what + scope.note);
    }

    // Works on JSON that has not been checked yet, so an "id" or "name" of the wrong kind is
    // passed over here and left for ReadId and ApplyProps to report. Without either, the fallback
    // gives the position, as in: children[0] of object "player".
    static std::string Label(const Json& j, const std::string& fallback) {
        if (j.is_object()) {
            if (auto it = j.find("id"); it != j.end() && it->is_string()) return "object " + Quote(it->get<std::string>());
            if (auto it = j.find("name"); it != j.end() && it->is_string())
                return "object named " + Quote(it->get<std::string>());
        }
        return fallback;
    }

    // Expects a JSON object, as key() throws on an array's or a plain value's iterator. Callers
    // test the kind first.
    static void CheckKeys(const Json& j, const std::vector<std::string>& allowed, const Scope& scope,
                          const std::string& label) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                Fail(scope, label, "unknown key " + Quote(it.key()));
    }

    template <class T>
    static T ReadValue(const Json& v, const Scope& scope, const std::string& label, const char* key) {
        // T starts value-initialized and is returned after a complete read, so a failed read
        // leaves the object's placement as it was.
        T out{};
        PlainContext ctx;
        try {
            FieldCodec<T>::Read(out, v, ctx);
        } catch (const FieldError& e) {
            Fail(scope, label, std::string("field \"") + key + "\": " + e.what());
        }
        return out;
    }

    // An empty result means the object has no id. That is unambiguous because an empty "id" in the
    // file is an error.
    static std::string ReadId(const Json& j, const Scope& scope, const std::string& label) {
        auto it = j.find("id");
        if (it == j.end()) return {};
        if (!it->is_string()) Fail(scope, label, "field \"id\": expected a string, got " + detail::JsonKindName(*it));
        std::string id = it->get<std::string>();
        if (id.empty()) Fail(scope, label, "field \"id\": an id cannot be empty");
        // An instance "enemy_3" publishes its object "muzzle" as "enemy_3/muzzle". If a plain id
        // could contain the slash, it could collide with such a joined key.
        if (id.find('/') != std::string::npos)
            Fail(scope, label, "field \"id\": " + Quote(id) + " holds \"/\", which joins the ids of template instances");
        return id;
    }

    static void Register(Scope& scope, const std::string& id, GameObject* go, const std::string& label) {
        if (!scope.ids.emplace(id, go).second) Fail(scope, label, "duplicate id " + Quote(id) + " (ids are unique within a file)");
    }

    // name, tag, layer, active and placement: on an object, a template root or a template's object.
    void ApplyProps(GameObject& go, const Json& j, const Scope& scope, const std::string& label) {
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) Fail(scope, label, "field \"name\": expected a string, got " + detail::JsonKindName(*it));
            go.SetName(it->get<std::string>());
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) Fail(scope, label, "field \"tag\": expected a string, got " + detail::JsonKindName(*it));
            if (!Tags::IsDefined(it->get<std::string>()))
                Fail(scope, label, "field \"tag\": unknown tag " + Quote(it->get<std::string>()));
            go.SetTag(it->get<std::string>());
        }
        if (auto it = j.find("layer"); it != j.end()) {
            int layer = -1;
            if (it->is_string()) {
                layer = Layers::NameToLayer(it->get<std::string>());
                if (layer < 0) Fail(scope, label, "field \"layer\": unknown layer " + Quote(it->get<std::string>()));
            } else if (it->is_number_integer()) {
                int64_t n = it->get<int64_t>();
                if (it->is_number_unsigned() || n < 0 || n > 31)
                    Fail(scope, label, "field \"layer\": " + it->dump() + " is not a layer (0..31)");
                layer = static_cast<int>(n);
            } else {
                Fail(scope, label, "field \"layer\": expected a layer name or number, got " + detail::JsonKindName(*it));
            }
            go.SetLayer(layer);
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) Fail(scope, label, "field \"active\": expected a boolean, got " + detail::JsonKindName(*it));
            go.SetActive(it->get<bool>());
        }
        if (auto it = j.find("position"); it != j.end())
            go.transform().SetLocalPosition(ReadValue<Vector3>(*it, scope, label, "position"));
        if (auto it = j.find("rotation"); it != j.end())
            go.transform().SetLocalRotation(ReadValue<Quaternion>(*it, scope, label, "rotation"));
        if (auto it = j.find("scale"); it != j.end())
            go.transform().SetLocalScale(ReadValue<Vector3>(*it, scope, label, "scale"));
    }

    // Runs during creation so that SetValues can call get<bool>() on the value without checking
    // its kind again.
    static void CheckEnabled(const Json& item, const Scope& scope, const std::string& where) {
        if (auto it = item.find("enabled"); it != item.end() && !it->is_boolean())
            Fail(scope, where, "field \"enabled\": expected a boolean, got " + detail::JsonKindName(*it));
    }

    // The slot, such as components[2], stands in for the component's name in errors, because the
    // name is what could not be read.
    static std::string TypeOf(const Json& item, const Scope& scope, const std::string& label, const std::string& slot) {
        if (!item.is_object())
            Fail(scope, label, slot + ": expected a component {\"type\": ...}, got " + detail::JsonKindName(item));
        auto type = item.find("type");
        if (type == item.end() || !type->is_string()) Fail(scope, label, slot + ": missing \"type\" (the component's class)");
        return type->get<std::string>();
    }

    // Creates components without reading their fields, since a field may refer to an object that
    // comes later in the file. The key parameter exists for the messages: the same code serves
    // "components" on a plain object and "addComponents" on an instance.
    void AddComponents(GameObject& go, const Json& list, Scope& scope, const std::string& label, const char* key) {
        if (!list.is_array())
            Fail(scope, label, std::string("field \"") + key + "\": expected a list, got " + detail::JsonKindName(list));
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& item = list[i];
            std::string name = TypeOf(item, scope, label, std::string(key) + "[" + std::to_string(i) + "]");
            const std::string where = label + ": component " + Quote(name);
            if (name == "Transform")
                Fail(scope, where, "every object has one; set \"position\", \"rotation\" and \"scale\" on the object");
            const ComponentType* type = ComponentRegistry::Find(name);
            if (!type) Fail(scope, label, "unknown component type " + Quote(name));
            if (!type->create) Fail(scope, where, "the type cannot be created (it is abstract)");
            CheckEnabled(item, scope, where);
            Component* c = go.AddComponent(*type);
            if (!c) Fail(scope, where, "the component could not be added");
            // The entry keeps the address of the list's own element, not of a copy, and records
            // the scope the JSON came from. That scope decides which file's ids its references
            // will use.
            pending.push_back({c, &item, &scope, where, false});
        }
    }

    // Finds components that already exist and queues a second set of values for them. The
    // template's own entries were queued while it was expanded, so these come later in pending and
    // overwrite the fields they name, leaving the others as the template set them.
    void OverrideComponents(GameObject& go, const Json& list, Scope& scope, const std::string& label) {
        if (!list.is_array()) Fail(scope, label, "field \"components\": expected a list, got " + detail::JsonKindName(list));
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& item = list[i];
            std::string name = TypeOf(item, scope, label, "components[" + std::to_string(i) + "]");
            const std::string where = label + ": component " + Quote(name);
            // Without "index" the first component of the type is meant. The upper bound of 1000
            // also keeps the cast to int from losing bits.
            int index = 0;
            if (auto it = item.find("index"); it != item.end()) {
                if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1000)
                    Fail(scope, where, "field \"index\": expected a count from 0, got " + detail::JsonKindName(*it));
                index = static_cast<int>(it->get<int64_t>());
            }
            Component* c = NthComponent(go, name, index);
            if (!c)
                Fail(scope, where,
                     index == 0 ? "the template's object has no such component to override (add one with \"addComponents\")"
                                : "the template's object has no such component number " + std::to_string(index));
            CheckEnabled(item, scope, where);
            pending.push_back({c, &item, &scope, where, true});
        }
    }

    void CreateChildren(GameObject& go, const Json& list, Scope& scope, const std::string& label, int depth) {
        if (!list.is_array()) Fail(scope, label, "field \"children\": expected a list, got " + detail::JsonKindName(list));
        for (size_t i = 0; i < list.size(); ++i)
            CreateObject(list[i], &go, scope, "children[" + std::to_string(i) + "] of " + label, depth + 1, false);
    }

    // Handles every object, plain or instance, and calls itself through CreateChildren and
    // CreateInstance. The parent is made before its children, and the kind check comes before any
    // key is looked up.
    GameObject* CreateObject(const Json& j, GameObject* parent, Scope& scope, const std::string& fallback, int depth,
                             bool topLevel) {
        const std::string label = Label(j, fallback);
        if (!j.is_object()) Fail(scope, label, "expected an object, got " + detail::JsonKindName(j));
        // Depth grows by one for each child level and also for each template entered, so a long
        // chain of nested templates meets the same limit as deep children.
        if (depth > kMaxDepth) Fail(scope, label, "objects nest more than " + std::to_string(kMaxDepth) + " levels deep");
        if (j.contains("template")) return CreateInstance(j, parent, scope, label, depth, topLevel);
        CheckKeys(j, kObjectKeys, scope, label);
        const std::string id = ReadId(j, scope, label);
        // The name falls back to the id, then to "GameObject". A "name" that is not a string is
        // ignored at this point because ApplyProps reports it a few steps later.
        std::string name = id.empty() ? "GameObject" : id;
        if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
        GameObject* go = world.CreateGameObject(name, parent);
        // Recorded straight after creation, before any step that can fail, so that Run can find
        // and destroy the object if the rest of it is refused.
        if (topLevel) roots.emplace_back(go);
        if (!id.empty()) Register(scope, id, go, label);
        ApplyProps(*go, j, scope, label);
        if (auto it = j.find("components"); it != j.end()) AddComponents(*go, *it, scope, label, "components");
        if (auto it = j.find("children"); it != j.end()) CreateChildren(*go, *it, scope, label, depth);
        return go;
    }

    // Builds the template's object in a fresh scope, publishes its ids to the enclosing scope,
    // then applies the instance's changes. Overrides need this order, as they look up objects and
    // components the expansion has made. The topLevel flag is handed down, so the root is recorded
    // by the call that really creates it, even when a template's root is itself an instance.
    GameObject* CreateInstance(const Json& j, GameObject* parent, Scope& scope, const std::string& label, int depth,
                               bool topLevel) {
        CheckKeys(j, kInstanceKeys, scope, label);
        const Json& path = j["template"];
        if (!path.is_string()) Fail(scope, label, "field \"template\": expected a path, got " + detail::JsonKindName(path));
        std::string error;
        auto file = TemplateFile::Open(path.get<std::string>(), &error);
        if (!file) Fail(scope, label, "template " + path.dump() + ": " + error);
        // The stack holds just the templates now being expanded, not all those used so far. Two
        // Enemy instances side by side are accepted, since the first was popped before the second
        // began, while Enemy inside Gun inside Enemy is refused.
        if (std::find(templateStack.begin(), templateStack.end(), file->path()) != templateStack.end())
            Fail(scope, label, "template " + path.dump() + " contains itself");
        held.push_back(file);
        const std::string id = ReadId(j, scope, label);

        Scope& inner = NewScope(file->display(), " (" + label + " in " + scope.display + ")" + scope.note);
        templateStack.push_back(file->path());
        GameObject* root = CreateObject(file->object(), parent, inner, "the template's object", depth + 1, topLevel);
        templateStack.pop_back();

        // An instance without an id still loads, but the enclosing file then has no key for its
        // objects and cannot refer to them. Its "overrides" work all the same, because they search
        // the inner scope.
        if (!id.empty()) {
            Register(scope, id, root, label);
            // Inner ids may already be joined: if the template holds an instance "gun" with an
            // object "muzzle", the inner key is "gun/muzzle" and the outer one becomes
            // "enemy_3/gun/muzzle".
            for (auto& [local, object] : inner.ids) scope.ids.emplace(id + "/" + local, object);
        }
        ApplyOverride(*root, j, scope, label, depth);
        if (auto it = j.find("overrides"); it != j.end()) {
            if (!it->is_object())
                Fail(scope, label, "field \"overrides\": expected an object {localId: {...}}, got " + detail::JsonKindName(*it));
            for (auto o = it->begin(); o != it->end(); ++o) {
                const std::string where =
                    id.empty() ? label + ": override " + Quote(o.key()) : "object " + Quote(id + "/" + o.key());
                // The target is looked up among the template's ids, yet the override is applied
                // with the enclosing scope, so its references and the ids of any children it adds
                // belong to the file that wrote it.
                auto target = inner.ids.find(o.key());
                if (target == inner.ids.end()) Fail(scope, where, "the template has no object with id " + Quote(o.key()));
                if (!o->is_object()) Fail(scope, where, "expected an object of overrides, got " + detail::JsonKindName(*o));
                CheckKeys(*o, kOverrideKeys, scope, where);
                ApplyOverride(*target->second, *o, scope, where, depth);
            }
        }
        return root;
    }

    // Overrides run before "addComponents", so an "index" in this JSON counts the components
    // present beforehand and cannot land on one added by the same block.
    void ApplyOverride(GameObject& go, const Json& j, Scope& scope, const std::string& label, int depth) {
        ApplyProps(go, j, scope, label);
        if (auto it = j.find("components"); it != j.end()) OverrideComponents(go, *it, scope, label);
        if (auto it = j.find("addComponents"); it != j.end()) AddComponents(go, *it, scope, label, "addComponents");
        if (auto it = j.find("children"); it != j.end()) CreateChildren(go, *it, scope, label, depth);
    }

    // Reads the queue in the order it was filled: a template's own values first, then those of the
    // instance around it, then those of any instance further out. The outermost file therefore has
    // the last word on a field. All ids are registered by now, so objects may refer forward or to
    // each other.
    void SetValues() {
        for (size_t i = 0; i < pending.size(); ++i) {
            Pending& p = pending[i];
            current = p.scope;
            Component* c = p.component;
            EachComponent([&] {
                try {
                    auto describe = [c](Fields& f) { c->Describe(f); };
                    // The braces list the keys this loader deals with itself, apart from the
                    // component's described fields. "index" is among them for overrides alone, as
                    // it selects a component there and has no such role on a new one.
                    if (p.isOverride) detail::ReadRecord(describe, *p.fields, *this, {"type", "enabled", "index"});
                    else detail::ReadRecord(describe, *p.fields, *this, {"type", "enabled"});
                } catch (const LoadFailure&) {
                    // Already complete with file and object, so it passes on unchanged; the
                    // handler below would put the prefix on a second time.
                    throw;
                } catch (const std::exception& e) {
                    Fail(*p.scope, p.where, e.what());
                }
                if (auto it = p.fields->find("enabled"); it != p.fields->end()) {
                    // Naming "enabled" on a component that is not a Behaviour is an error even
                    // when the value is true.
                    auto* b = dynamic_cast<Behaviour*>(c);
                    if (!b) Fail(*p.scope, p.where, "field \"enabled\": this component cannot be disabled");
                    b->SetEnabled(it->get<bool>());
                }
            });
        }
        current = nullptr;
    }

    // A separate pass after SetValues, so a component sees its final values, overrides included,
    // and its references set. Override entries are skipped because the component's original entry
    // is in the same queue, which gives one OnValidate call per component rather than one per
    // layer of values.
    void Validate() {
        for (Pending& p : pending) {
            if (p.isOverride) continue;
            auto* b = dynamic_cast<Behaviour*>(p.component);
            if (!b) continue;
            // What a component logs about its values names the file, as load errors do.
            LogPrefix prefix(p.scope->display + ": ");
            EachComponent([&] {
                try {
                    b->OnValidate();
                } catch (const std::exception& e) {
                    Fail(*p.scope, p.where, e.what());
                }
            });
        }
    }

    // ---- LoadContext
    Object* ResolveReference(const Json& v) override {
        if (!v.is_object()) detail::ThrowExpected("a reference {\"ref\": id}", v);
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "ref" && it.key() != "component" && it.key() != "index")
                throw FieldError("unknown key " + Quote(it.key()) + " in a reference");
        auto ref = v.find("ref");
        if (ref == v.end() || !ref->is_string()) detail::ThrowExpected("a reference {\"ref\": id}", v);
        const std::string id = ref->get<std::string>();
        // No scope is current outside SetValues.
        if (!current) throw FieldError("a reference cannot be used here");
        auto found = current->ids.find(id);
        if (found == current->ids.end()) throw FieldError("no object with id " + Quote(id) + " in this file");
        GameObject* go = found->second;
        auto component = v.find("component");
        auto index = v.find("index");
        if (component == v.end()) {
            if (index != v.end()) throw FieldError("\"index\" counts components: name the \"component\" too");
            return go;
        }
        if (!component->is_string())
            throw FieldError("\"component\": expected a component type name, got " + detail::JsonKindName(*component));
        const std::string type = component->get<std::string>();
        int n = 0;
        if (index != v.end()) {
            if (!index->is_number_integer() || index->get<int64_t>() < 0 || index->get<int64_t>() > 1000)
                throw FieldError("\"index\": expected a count from 0, got " + detail::JsonKindName(*index));
            n = static_cast<int>(index->get<int64_t>());
        }
        if (type == "Transform") return &go->transform();
        // Checked first so that a misspelled type gets a different message from a real type the
        // object does not have.
        if (!ComponentRegistry::Find(type)) throw FieldError("unknown component type " + Quote(type));
        Component* c = NthComponent(*go, type, n);
        if (!c)
            throw FieldError("object " + Quote(id) + " has no component " + Quote(type) +
                             (n > 0 ? " number " + std::to_string(n) : std::string()));
        return c;
    }

    std::shared_ptr<Asset> ResolveAsset(const Json& v) override {
        // The size test stands before begin() is dereferenced, as an empty object has no first
        // element. With exactly one key allowed, a stray key beside "asset" is refused too.
        if (!v.is_object() || v.size() != 1 || !v.begin()->is_string() || v.begin().key() != "asset")
            detail::ThrowExpected("an asset {\"asset\": path}", v);
        AssetDatabase::Result r = AssetDatabase::Load(v["asset"].get<std::string>());
        if (!r) throw FieldError(r.error);
        return r.asset;
    }

    std::shared_ptr<const TemplateFile> ResolveTemplate(const Json& v) override {
        if (!v.is_object() || v.size() != 1 || !v.begin()->is_string() || v.begin().key() != "template")
            detail::ThrowExpected("a template {\"template\": path}", v);
        std::string error;
        auto file = TemplateFile::Load(v["template"].get<std::string>(), &error);
        if (!file) throw FieldError(error);
        return file;
    }
};

SceneLoader::SceneLoader(World& world) : world_(world) {
    // Engine components named only by data files would otherwise be left out of a static link.
    (void)OnDestroyCall::StaticType();
}

SceneLoader::~SceneLoader() { Discard(); }

LoadResult SceneLoader::Fail(std::string message) {
    if (logErrors_) Log::Error(message);
    return LoadResult::Failure(std::move(message));
}

// Brackets a whole load, from opening the creation batch to either a sleeping result or a full
// teardown. The make callback does the creation pass and may throw. Build lives as long as this
// call, so the JSON has to last until Run returns but is no longer needed when the load wakes.
LoadResult SceneLoader::Run(const std::function<void(Build&)>& make) {
    // The loader tracks one open batch at a time, so the earlier load has to be closed before
    // another begins.
    if (batchOpen_) {
        Log::Warning("a scene loader was asked to build again before it woke or discarded its last load; discarding it");
        Discard();
    }
    Build build(world_);
    build.reportAll = reportAll_;
    world_.BeginCreationBatch();
    std::vector<std::string> errors;
    try {
        make(build);
        build.SetValues();
        build.Validate();
    } catch (const std::exception& e) {
        // Joins whatever reportAll has collected, so both ways of failing go through the single
        // test below.
        build.errors.push_back(e.what());
    }
    errors = std::move(build.errors);
    if (!errors.empty()) {
        std::string error;
        // One message per line in the combined text that is logged; the errors list in the result
        // keeps them apart.
        for (const auto& e : errors) error += (error.empty() ? "" : "\n") + e;
        // Nothing woke yet, so tearing down runs no callback and leaves the world as it was.
        for (auto& root : build.roots)
            if (GameObject* r = root.Get()) world_.DestroyImmediate(r);
        // Comes after the destruction, because ending the batch is what wakes the objects in it.
        // By then the failed ones are gone.
        world_.EndCreationBatch();
        LoadResult failed = Fail(std::move(error));
        failed.errors = std::move(errors);
        return failed;
    }
    // Set on success alone. From here the batch stays open until Wake or Discard closes it.
    batchOpen_ = true;
    prepared_ = build.roots;
    LoadResult result;
    result.ok = true;
    for (auto& root : build.roots)
        if (GameObject* r = root.Get()) result.roots.push_back(r);
    return result;
}

// Checks the outer shape before any object is made. The display text appears in messages as the
// file's name and is not opened as a path.
LoadResult SceneLoader::PrepareSceneJson(const nlohmann::json& document, const std::string& display) {
    return Run([&](Build& b) {
        Scope& scope = b.NewScope(display, "");
        if (!document.is_object())
            Build::Fail(scope, "", "expected a scene {\"objects\": [...]}, got " + detail::JsonKindName(document));
        for (auto it = document.begin(); it != document.end(); ++it)
            if (it.key() != "objects") Build::Fail(scope, "", "unknown key " + Quote(it.key()) + " (a scene holds \"objects\")");
        auto objects = document.find("objects");
        if (objects == document.end()) Build::Fail(scope, "", "missing \"objects\"");
        if (!objects->is_array())
            Build::Fail(scope, "", "field \"objects\": expected a list, got " + detail::JsonKindName(*objects));
        for (size_t i = 0; i < objects->size(); ++i)
            b.CreateObject((*objects)[i], nullptr, scope, "objects[" + std::to_string(i) + "]", 0, true);
    });
}

LoadResult SceneLoader::PrepareScene(std::string_view path) {
    nlohmann::json document;
    std::string normalized, error;
    // A file that cannot be read or parsed returns before Run, so a load prepared earlier on this
    // loader is still there to wake or discard.
    if (!ContentPath::ReadJson(path, document, normalized, error)) return Fail(error);
    return PrepareSceneJson(document, ContentPath::Display(normalized));
}

LoadResult SceneLoader::PrepareTemplate(const TemplateFile& file, GameObject* parent) {
    return Run([&](Build& b) {
        Scope& scope = b.NewScope(file.display(), "");
        // The file being instantiated goes on the stack first, so that an instance of itself
        // anywhere inside it is recognized on the first encounter.
        b.templateStack.push_back(file.path());
        b.CreateObject(file.object(), parent, scope, "the template's object", 0, true);
    });
}

// The loader's state is cleared before the batch ends, since ending it runs the objects' start-up
// callbacks. One that reaches this loader again finds it idle. Does nothing when no load is
// waiting.
void SceneLoader::Wake() {
    if (!batchOpen_) return;
    batchOpen_ = false;
    prepared_.clear();
    world_.EndCreationBatch();
}

// Destroys the sleeping roots while the batch is still open, so ending it has nothing of this load
// left to wake. A root that is already gone gives null from Get and is skipped. Calling this after
// Wake, or twice, has no effect.
void SceneLoader::Discard() {
    if (!batchOpen_) return;
    batchOpen_ = false;
    auto roots = std::move(prepared_);
    prepared_.clear();
    for (auto& root : roots)
        if (GameObject* r = root.Get()) world_.DestroyImmediate(r);
    world_.EndCreationBatch();
}

LoadResult SceneLoader::LoadScene(std::string_view path) {
    LoadResult r = PrepareScene(path);
    // A failed load has already closed its batch in Run, so there is nothing to wake.
    if (r) Wake();
    return r;
}

LoadResult SceneLoader::LoadSceneJson(const nlohmann::json& document, const std::string& display) {
    LoadResult r = PrepareSceneJson(document, display);
    if (r) Wake();
    return r;
}

LoadResult SceneLoader::LoadSceneText(std::string_view text, const std::string& display) {
    nlohmann::json document;
    std::string error;
    if (!ContentPath::ParseJson(text, display, document, error)) return Fail(error);
    return LoadSceneJson(document, display);
}

}  // namespace engine
