#pragma once

#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"
#include "engine/data/TemplateFile.h"

namespace engine {

// What Instantiate copies: a template file ({"template": "templates/X.json"}) or an object of the
// same scene ({"ref": "id"}), a "prototype" usually parked under an inactive root.
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::nullptr_t) {}
    explicit TemplateRef(std::shared_ptr<const TemplateFile> file) : file_(std::move(file)) {}
    explicit TemplateRef(GameObject* prototype) : prototype_(prototype) {}

    // The checked template file, or none with the error logged.
    static TemplateRef FromFile(std::string_view path);

    const std::shared_ptr<const TemplateFile>& file() const { return file_; }
    GameObject* prototype() const { return prototype_.Get(); }
    const Ref<GameObject>& prototypeRef() const { return prototype_; }
    // A prototype that has been destroyed counts as none, like any reference.
    bool IsNull() const { return !file_ && !prototype_; }
    explicit operator bool() const { return !IsNull(); }

    friend bool operator==(const TemplateRef& a, const TemplateRef& b) {
        return a.file_ == b.file_ && a.prototype_ == b.prototype_;
    }

private:
    std::shared_ptr<const TemplateFile> file_;
    Ref<GameObject> prototype_;
};

template <>
struct FieldCodec<TemplateRef> {
    static std::string Kind() { return "a template {\"template\": path} or {\"ref\": id}"; }
    static void Read(TemplateRef& f, const Json& v, LoadContext& ctx);
    static Json Write(const TemplateRef& f, SaveContext& ctx);
    static void Copy(const TemplateRef& s, TemplateRef& t, CopyContext& ctx);
};

}  // namespace engine
