/*
 * Stores placement relative to the parent and works out world values on demand by climbing the
 * parent chain, so nothing cached can go stale but reads cost more the deeper the object sits.
 * World-space setters convert into the parent's space and end in the local setters, which skip
 * equal values and otherwise mark the subtree as changed. A change of parent is handed to the
 * World, which also keeps the root list, scenes and active flags in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

PB_REGISTER_COMPONENT(Transform)

glm::mat4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation. With position (1,0,0), no
    // rotation and scale 2, the local point (1,0,0) lands at (3,0,0).
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    // An object's own rotation and scale do not move its origin, so only the parent's matrix
    // matters.
    if (!parent_) return localPosition_;
    return Vector3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1));
}

void Transform::SetLocalPosition(const Vector3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    Quaternion n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkChanged();
}

void Transform::MarkChanged() {
    hasChanged_ = true;
    for (Transform* c : children_) c->MarkChanged();
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * glm::vec4(p, 1)) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the inverse of the parent's rotation on the left leaves
    // the local part.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies per axis and ignores rotation: a parent scale of (2,1,1) and a local scale of (3,1,1)
// give (6,1,1) however the child is turned.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // A point within about 0.00001 units gives no usable direction, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-10f) return;
    dir = glm::normalize(dir);
    Vector3 up = worldUp;
    // An up vector nearly parallel to the view direction would make the cross product vanish. Y
    // replaces it, or Z when the direction itself runs along Y.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = std::abs(dir.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
    Vector3 right = glm::normalize(glm::cross(up, dir));
    Vector3 newUp = glm::cross(dir, right);
    glm::mat3 basis(right, newUp, dir);
    SetRotation(glm::quat_cast(basis));
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    SetPosition(position() + (relativeToSelf ? rotation() * delta : delta));
}

void Transform::Rotate(const Quaternion& delta, bool relativeToSelf) {
    // A delta on the right turns about the object's own axes, one on the left about the world's.
    SetRotation(relativeToSelf ? rotation() * delta : delta * rotation());
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * glm::vec4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * glm::vec4(p, 1));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent from below this transform would close a loop, and the climbs up the parent chain
    // would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    gameObject().world().Reparent(gameObject(), parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject().world().RootSiblingIndex(gameObject());
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Removed before clamping, so the index counts the other siblings: with four children, index 9
    // becomes 3, the end.
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject().name() == part) {
                // The first child with the name wins and there is no backtracking, so a later
                // sibling of the same name is not tried when the rest of the path fails.
                next = c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    // The climb starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
