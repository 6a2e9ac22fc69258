// The built-in shapes as vertex data, before they reach the GPU. Triangles wind counter-clockwise
// seen from outside (right-handed maths); the renderer accounts for the camera's mirrored view.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace bt::gl {

// Which picture of a material a vertex shows.
enum class MeshPart : int {
    Edge = 0,  // a cylinder's side: the edge picture, u around, v across
    Face = 1,  // a cylinder's faces, a box's top and bottom, planes: the face picture
    Body = 2,  // everything else: the tiled picture or the plain colour
};

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec2 uv{0.0f};  // v = 0 is a picture's top row
    float part = 0.0f;   // a MeshPart, as the shader reads it
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

MeshData BuildBox();                   // unit cube about the origin
MeshData BuildCylinder(int segments);  // radius 0.5, height 1 along z, faces bevelled into the side
MeshData BuildPlane();                 // unit square in xz, facing +y

}  // namespace bt::gl
