// A camera component. It looks along its object's +z with +y up and +x to the right of the
// screen (the left-handed convention of phone engines). Screen points are pixels with the origin
// at the bottom-left; a screen point's z is the depth along the view axis from the camera.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace bt {

class Scene;

class Camera : public Cloneable<Camera, Component> {
public:
    float fieldOfView = 60.0f;   // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;  // world units in front of the camera
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, world units (orthographic)

    // The screen in pixels: the scene's, unless this camera was given its own.
    void SetScreenSize(int width, int height);
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }
    // The scene's screen size, for every camera (inactive ones too, and ones made later).
    static void SetScreenSizeAll(Scene& scene, int width, int height);

    // The first active and enabled camera on an object tagged "MainCamera", else the first
    // active and enabled camera, in creation order; null when there is none.
    static Camera* Main(const Scene& scene);

    // Camera space: x right, y up, z depth. Ignores the object's scale.
    glm::vec3 WorldToCamera(const glm::vec3& world) const;
    glm::vec3 CameraToWorld(const glm::vec3& camera) const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;   // z = depth; negative behind
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;  // screen z = depth
    // From the near plane through the screen point, direction unit length.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }

    // For the OpenGL renderer: world to right-handed eye space (looking down -z) and eye to clip
    // space (depth -1..1). The view matrix mirrors z, so it flips triangle winding: faces wound
    // clockwise as seen by this camera come out counter-clockwise on screen.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

private:
    glm::vec2 HalfExtentAtDepth(float depth) const;  // half the visible width and height

    int width_ = 0;  // 0: follow the scene
    int height_ = 0;
};

}  // namespace bt
