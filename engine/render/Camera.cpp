/*
 * Projects world points through a perspective camera and picks out the main camera. Enabling and
 * disabling keep a list shared by every world, and main() searches it for the current world, so
 * the answer is null when no world is current. WorldToScreenPoint builds on WorldToViewportPoint
 * and scales its result to pixels.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"

namespace engine {

PB_REGISTER_COMPONENT(Camera)

namespace {
// Enabled cameras of every world, in the order they were enabled.
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
// Keeps a point in the camera's plane from dividing by zero.
constexpr float kMinDepth = 1e-6f;
}  // namespace

void Camera::Describe(Fields& f) {
    f.Field("fieldOfView", fieldOfView_);
    f.Field("nearClipPlane", near_);
    f.Field("farClipPlane", far_);
}

void Camera::OnEnable() { EnabledCameras().emplace_back(this); }

void Camera::OnDisable() {
    // Refs that have gone null are swept out as well, so dead cameras do not pile up in the list.
    std::erase_if(EnabledCameras(), [this](const Ref<Camera>& c) { return c.IsNull() || c == this; });
}

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = Mathf::Clamp(degrees, 1.0f, 179.0f); }

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint, float aspect) const {
    const Transform& t = transform();
    Vector3 local = Rotation::Inverse(t.rotation()) * (worldPoint - t.position());
    float depth = local.z;
    // The sign survives the substitution, so points just behind the plane still come out mirrored;
    // the returned z is the untouched depth.
    float divisor = std::fabs(depth) < kMinDepth ? (depth < 0.0f ? -kMinDepth : kMinDepth) : depth;
    // Describe hands over the field itself, past the setter's clamp, so the range is applied again
    // before the tangent, which blows up at 90 degrees.
    float halfHeight = std::tan(Mathf::Clamp(fieldOfView_, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    float halfWidth = halfHeight * (aspect > 0.0f ? aspect : 1.0f);
    // With a 90 degree view and aspect 1, local (2, 1, 4) gives x 0.5 and y 0.25, so the result is
    // (0.75, 0.625, 4).
    float x = local.x / (divisor * halfWidth);
    float y = local.y / (divisor * halfHeight);
    return Vector3(0.5f + 0.5f * x, 0.5f + 0.5f * y, depth);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint, float screenWidth, float screenHeight) const {
    float aspect = screenHeight > 0.0f ? screenWidth / screenHeight : 1.0f;
    Vector3 v = WorldToViewportPoint(worldPoint, aspect);
    return Vector3(v.x * screenWidth, v.y * screenHeight, v.z);
}

Camera* Camera::main() {
    World* world = World::Current();
    if (!world) return nullptr;
    for (const auto& ref : EnabledCameras()) {
        Camera* c = ref.Get();
        if (c && &c->world() == world && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

}  // namespace engine
