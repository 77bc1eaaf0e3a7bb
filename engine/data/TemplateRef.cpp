/*
 * Moves a reference to something copyable between JSON, memory and copied hierarchies. The
 * reference holds a template file or a prototype object: Read chooses by the JSON key, and Write
 * tests the file first, then the prototype, and gives null when neither is there.
 */
#include "engine/data/TemplateRef.h"

#include "engine/core/Log.h"

namespace engine {

TemplateRef TemplateRef::FromFile(std::string_view path) {
    std::string error;
    auto file = TemplateFile::Load(path, &error);
    if (!file) {
        Log::Error(error);
        return {};
    }
    return TemplateRef(std::move(file));
}

void FieldCodec<TemplateRef>::Read(TemplateRef& f, const Json& v, LoadContext& ctx) {
    if (v.is_null()) {
        f = TemplateRef();
        return;
    }
    if (v.is_object() && v.contains("template")) {
        f = TemplateRef(ctx.ResolveTemplate(v));
        return;
    }
    if (v.is_object() && v.contains("ref")) {
        Object* o = ctx.ResolveReference(v);
        // The id may name a component; its owning game object then becomes the prototype.
        auto* go = dynamic_cast<GameObject*>(o);
        if (!go)
            if (auto* c = dynamic_cast<Component*>(o)) go = &c->gameObject();
        // A null from ResolveReference ends here too, since dynamic_cast of null gives null.
        if (!go) throw FieldError("the referenced object cannot be copied (" + v.dump() + ")");
        f = TemplateRef(go);
        return;
    }
    detail::ThrowExpected("a template {\"template\": path} or an object {\"ref\": id}", v);
}

Json FieldCodec<TemplateRef>::Write(const TemplateRef& f, SaveContext& ctx) {
    if (f.file()) return Json{{"template", f.file()->path()}};
    if (GameObject* p = f.prototype()) return ctx.WriteReference(p);
    return nullptr;
}

void FieldCodec<TemplateRef>::Copy(const TemplateRef& s, TemplateRef& t, CopyContext& ctx) {
    if (GameObject* p = s.prototype()) {
        // A copy whose template field names an object of its own hierarchy names the copy's object.
        auto* mapped = dynamic_cast<GameObject*>(ctx.Remap(p));
        t = TemplateRef(mapped ? mapped : p);
        return;
    }
    // Copying a file reference shares the same TemplateFile; nothing is read again.
    t = s;
}

}  // namespace engine
