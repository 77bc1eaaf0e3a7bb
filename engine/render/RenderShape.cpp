/*
 * Describes a drawable shape's fields and, when no kind is authored, derives box, sphere or
 * capsule from the object's first collider.
 */
#include "engine/render/RenderShape.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RenderShape::Describe(Fields& f) {
    f.Field("kind", kind);
    f.Field("size", size);
    f.Field("center", center);
    f.Field("mesh", mesh);
}

RenderShape RenderShape::Resolve(const GameObject& object) const {
    if (kind != Kind::None) return *this;
    RenderShape out;
    // Only the first collider is tried; if it is of another type, or there is none, each cast
    // gives null and out keeps Kind::None.
    const Collider* first = object.GetComponent<Collider>();
    if (auto* box = dynamic_cast<const BoxCollider*>(first)) {
        out.kind = Kind::Box;
        out.size = box->size();
        out.center = box->center();
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(first)) {
        float d = 2.0f * sphere->radius();
        out.kind = Kind::Sphere;
        out.size = {d, d, d};
        out.center = sphere->center();
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(first)) {
        float d = 2.0f * capsule->radius();
        // A capsule is never shorter than its diameter: radius 0.5 with height 0.6 gives d = 1 and
        // length 1, a sphere in effect.
        float length = capsule->height() > d ? capsule->height() : d;
        out.kind = Kind::Capsule;
        switch (capsule->direction()) {
            case CapsuleDirection::X: out.size = {length, d, d}; break;
            case CapsuleDirection::Y: out.size = {d, length, d}; break;
            case CapsuleDirection::Z: out.size = {d, d, length}; break;
        }
        out.center = capsule->center();
    }
    return out;
}

}  // namespace engine
