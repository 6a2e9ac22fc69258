// What the renderer draws, as scene data: meshes with materials, and particle emitters.
// Headless runs keep the same components (their visibility and emission are game state).
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace bt {

enum class MeshShape {
    Box,       // unit cube scaled by the transform
    Cylinder,  // radius 0.5, height 1, along local z (discs)
    Plane,     // unit square in local xz
    Custom,    // named mesh built by the renderer (cabinet pieces)
};

// A material is a name the renderer knows (with its colour, gloss and picture); swapping the
// name swaps the look.
class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    MeshShape shape = MeshShape::Box;
    std::string mesh;        // for Custom shapes
    glm::vec3 size{1.0f};    // the mesh's own scale, apart from the transform (colliders ignore it)
    glm::vec3 offset{0.0f};  // the mesh's own offset in object space
    std::string material = "default";
    glm::vec4 tint{1.0f};  // multiplies the material colour
    bool visible = true;   // the renderer's own switch, apart from the object's active flag
    bool castShadows = true;
};

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    bool emitting = true;
    float rate = 20;        // particles per second while emitting
    float lifetime = 0.8f;  // seconds
    float speed = 1.5f;     // units per second, outward
    float size = 0.25f;
    glm::vec4 color{1.0f, 0.85f, 0.3f, 1.0f};
    void Play() { emitting = true; }
    void Stop() { emitting = false; }
};

// A light the renderer uses for shading and shadows (the first enabled one is the key light).
class Light : public Cloneable<Light> {
public:
    glm::vec3 color{1.0f, 0.95f, 0.85f};
    float intensity = 1.0f;
    bool directional = true;  // along the object's forward axis
    float range = 30.0f;      // point lights
};

}  // namespace bt
