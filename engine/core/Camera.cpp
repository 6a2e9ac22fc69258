// Camera projections done in camera space (+z forward), then converted to OpenGL's conventions
// only for the renderer's matrices.
#include "engine/core/Camera.h"

#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace bt {
namespace {

// Keeps points on the camera plane finite instead of dividing by zero.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    // The sign survives, so a point just behind the camera still counts as behind.
    if (std::abs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}

}  // namespace

void Camera::SetScreenSize(int width, int height) {
    assert(width > 0 && height > 0 && "screen size must be positive");
    width_ = width;
    height_ = height;
}

// Width and height fall back to the scene separately, each when its own value is 0.
int Camera::PixelWidth() const { return width_ > 0 ? width_ : scene().ScreenSize().x; }
int Camera::PixelHeight() const { return height_ > 0 ? height_ : scene().ScreenSize().y; }

void Camera::SetScreenSizeAll(Scene& scene, int width, int height) {
    assert(width > 0 && height > 0 && "screen size must be positive");
    // The scene's size is what cameras read once their own is cleared. Passing true includes
    // inactive cameras, whose old size would otherwise return with them.
    scene.SetScreenSize({width, height});
    for (Camera* c : scene.FindObjectsOfType<Camera>(true)) c->width_ = c->height_ = 0;
}

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* c : scene.FindObjectsOfType<Camera>()) {
        // The search covers active objects, but a component can be disabled on its own. A tagged
        // camera wins at once; `first` is kept as the fallback.
        if (!c->enabled) continue;
        if (c->gameObject().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

glm::vec3 Camera::WorldToCamera(const glm::vec3& world) const {
    const Transform& t = transform();
    return glm::inverse(t.Rotation()) * (world - t.Position());
}

glm::vec3 Camera::CameraToWorld(const glm::vec3& camera) const {
    const Transform& t = transform();
    return t.Position() + t.Rotation() * camera;
}

glm::vec2 Camera::HalfExtentAtDepth(float depth) const {
    // Perspective extent grows with depth: at 60 degrees and depth 10 the half height is 10 *
    // tan(30) = 5.77. Orthographic ignores depth.
    float halfHeight = orthographic ? orthographicSize : depth * std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 c = WorldToCamera(world);
    // Behind a perspective camera the depth, and so the extent, is negative, which mirrors x and y
    // on screen. The returned z is the unadjusted c.z, so callers can test its sign.
    glm::vec2 half = HalfExtentAtDepth(orthographic ? 1.0f : SafeDepth(c.z));
    glm::vec2 ndc = glm::vec2(c.x, c.y) / half;
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(PixelWidth()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(PixelHeight()), c.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    // Pixels map to -1..1: x = 0 gives -1 and x = PixelWidth() gives 1, the inverse of
    // WorldToScreenPoint.
    glm::vec2 ndc{screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f,
                  screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f};
    // Depth is used as given: in perspective, 0 collapses every screen point onto the camera's
    // position.
    glm::vec2 half = HalfExtentAtDepth(screen.z);
    return CameraToWorld({ndc.x * half.x, ndc.y * half.y, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // In perspective all rays fan out from the camera, so a point at depth 1 fixes the direction
    // whatever the near plane is. Orthographic rays are parallel.
    glm::vec3 direction = orthographic
                              ? transform().Forward()
                              : glm::normalize(ScreenToWorldPoint({screen.x, screen.y, 1.0f}) - transform().Position());
    return Ray{origin, direction};
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Matrices apply right to left: translate the camera to the origin first, then undo its
    // rotation.
    glm::mat4 worldToCamera =
        glm::mat4_cast(glm::inverse(t.Rotation())) * glm::translate(glm::mat4(1.0f), -t.Position());
    // Mirroring z comes last, in camera space, turning +z forward into the -z that the RH
    // projections expect.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoRH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

}  // namespace bt
