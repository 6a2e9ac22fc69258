// Vertex data for the built-in shapes.
#include "engine/render/gl/MeshData.h"

#include <cassert>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace bt::gl {
namespace {

void AddQuad(MeshData& m, glm::vec3 center, glm::vec3 u, glm::vec3 v, MeshPart part) {
    // u x v points out of the face, so corners in this order wind counter-clockwise from outside.
    const glm::vec3 n = glm::normalize(glm::cross(u, v));
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const glm::vec2 corners[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (glm::vec2 c : corners)
        m.vertices.push_back({center + u * c.x + v * c.y, n, c + 0.5f, static_cast<float>(part)});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

}  // namespace

MeshData BuildBox() {
    MeshData m;
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // Top and bottom show a face picture upright for a camera in front (-z) looking along +z.
    AddQuad(m, y * 0.5f, x, -z, MeshPart::Face);
    AddQuad(m, -y * 0.5f, x, z, MeshPart::Face);
    AddQuad(m, x * 0.5f, -z, y, MeshPart::Body);
    AddQuad(m, -x * 0.5f, z, y, MeshPart::Body);
    AddQuad(m, z * 0.5f, x, y, MeshPart::Body);
    AddQuad(m, -z * 0.5f, -x, y, MeshPart::Body);
    return m;
}

MeshData BuildPlane() {
    MeshData m;
    AddQuad(m, glm::vec3(0.0f), {1, 0, 0}, {0, 0, -1}, MeshPart::Face);
    return m;
}

MeshData BuildCylinder(int segments) {
    assert(segments >= 3 && "a cylinder needs at least three sides");
    // The flat face stops short of the rim and a bevel runs down to the side, which catches a
    // bright ring of light the way a milled edge does.
    constexpr float kFaceRadius = 0.45f;
    constexpr float kSideTop = 0.25f;  // the side spans -kSideTop..kSideTop of the half height 0.5
    MeshData m;
    auto ring = [&](float radius, float z, glm::vec3 normalRadial, float normalZ, MeshPart part, bool faceUv, float v) {
        const auto start = static_cast<uint32_t>(m.vertices.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec3 dir{std::cos(a), std::sin(a), 0.0f};
            const glm::vec3 p = dir * radius + glm::vec3(0, 0, z);
            const glm::vec3 n = glm::normalize(dir * normalRadial.x + glm::vec3(0, 0, normalZ));
            glm::vec2 uv = faceUv ? glm::vec2(z > 0 ? p.x + 0.5f : 0.5f - p.x, p.y + 0.5f)
                                  : glm::vec2(static_cast<float>(i) / static_cast<float>(segments), v);
            m.vertices.push_back({p, n, uv, static_cast<float>(part)});
        }
        return start;
    };
    auto strip = [&](uint32_t a, uint32_t b) {  // ring a above ring b, seen from outside
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            for (uint32_t k : {a + i, b + i, b + i + 1, a + i, b + i + 1, a + i + 1}) m.indices.push_back(k);
        }
    };
    auto cap = [&](float z) {
        const glm::vec3 n{0, 0, z > 0 ? 1.0f : -1.0f};
        const auto center = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, 0, z}, n, {0.5f, 0.5f}, static_cast<float>(MeshPart::Face)});
        const uint32_t rim = ring(kFaceRadius, z, {0, 0, 0}, n.z, MeshPart::Face, true, 0);
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            if (z > 0) {
                for (uint32_t k : {center, rim + i, rim + i + 1}) m.indices.push_back(k);
            } else {
                for (uint32_t k : {center, rim + i + 1, rim + i}) m.indices.push_back(k);
            }
        }
    };
    // Bevel normal: perpendicular to the slope from the face's rim down to the side's top.
    const glm::vec2 slope{0.5f - kFaceRadius, kSideTop - 0.5f};
    const glm::vec2 bevelN = glm::normalize(glm::vec2(-slope.y, slope.x));

    cap(0.5f);
    cap(-0.5f);
    const uint32_t topInner = ring(kFaceRadius, 0.5f, {bevelN.x, 0, 0}, bevelN.y, MeshPart::Face, true, 0);
    const uint32_t topOuter = ring(0.5f, kSideTop, {bevelN.x, 0, 0}, bevelN.y, MeshPart::Face, true, 0);
    const uint32_t sideTop = ring(0.5f, kSideTop, {1, 0, 0}, 0, MeshPart::Edge, false, 0.0f);
    const uint32_t sideBottom = ring(0.5f, -kSideTop, {1, 0, 0}, 0, MeshPart::Edge, false, 1.0f);
    const uint32_t bottomOuter = ring(0.5f, -kSideTop, {bevelN.x, 0, 0}, -bevelN.y, MeshPart::Face, true, 0);
    const uint32_t bottomInner = ring(kFaceRadius, -0.5f, {bevelN.x, 0, 0}, -bevelN.y, MeshPart::Face, true, 0);
    strip(topInner, topOuter);
    strip(sideTop, sideBottom);
    strip(bottomOuter, bottomInner);
    return m;
}

}  // namespace bt::gl
