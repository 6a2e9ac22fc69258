// The 3D pass: every shown MeshRenderer of a scene from its main camera, lit by its key light
// with a shadow map, then the glass, then the sparkles. Renderers sharing a shape and material
// go out as one instanced draw, so a thousand discs of one look cost a handful of draw calls.
// Materials look as the table given to SetMaterials says.
//
// Conventions follow Camera.h (ViewMatrix mirrors z), so what is drawn at a pixel is what
// Camera::ScreenPointToRay picks there.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/Materials.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlUtil.h"
#include "engine/render/gl/Particles.h"
#include "engine/render/gl/PictureCache.h"

namespace bt {
class Camera;
class Log;
class Scene;
}  // namespace bt

namespace bt::gl {

class Renderer3D {
public:
    Renderer3D(Log& log, PictureCache& pictures);
    ~Renderer3D();
    Renderer3D(const Renderer3D&) = delete;
    Renderer3D& operator=(const Renderer3D&) = delete;

    bool Init(std::string* error);
    void SetLog(Log& log) { log_ = &log; }
    // The looks material names stand for; a different table takes effect at the next Draw.
    void SetMaterials(const MaterialTable& materials);

    // Draws into the bound framebuffer (colour in linear light, with depth) over `viewport`
    // pixels; particles advance to the scene's game time.
    RenderStats Draw(const Scene& scene, glm::ivec2 viewport);

    // Settings a benchmark or a slower machine may turn down; the shader's take effect at the
    // next Draw.
    int shadowMapSize = 2048;
    int heightMapSize = 1024;   // 0 turns the pile shading off
    int cylinderSegments = 36;  // read by Init
    int shadowTaps = 4;         // 4 (a soft edge) or 1
    int pileTaps = 8;
    int tileTaps = 3;  // 3 or 1
    bool clearcoat = true;
    float surfacePictures = 1;  // share of the full size lit surfaces' pictures are rasterised at
    // The level's shadow, pile shading, lacquer, texture filtering and sparkle share.
    void ApplyQuality(const QualitySettings& quality);

private:
    struct Look {
        MaterialLook look;
        glm::vec3 linearColor{0.5f};
        int tag = -1;      // into tags_, for the statistics; -1: not counted
        size_t order = 0;  // its place in looks_: batches sort by it
    };
    struct Item {
        const Look* look;
        MeshShape shape;
        InstanceData instance;
        float depth;  // along the view, for sorting glass
        bool castShadows;
    };
    // A depth picture of the casters from one direction: the key light's shadow map, or the
    // scene seen from straight above (the height map that shades things packed into piles).
    struct DepthView {
        glm::mat4 viewProj{1.0f};
        float texelWorld = 0.05f;  // world units a texel covers
        glm::vec2 uvPerUnit{0.0f};
        float nearHeight = 0;  // straight down only: world y at depth 0, and per unit of depth
        float depthSpan = 1;
    };
    struct DepthTarget {
        GLuint fbo = 0, texture = 0;
        int size = 0;
        bool Ensure(int wanted, bool compare, Log& log);
        void Release();
    };
    struct Batch {
        const Look* look;
        MeshShape shape;
        size_t first;  // into the instance stream
        size_t count;
        bool castShadows;
    };

    const Look& LookFor(const std::string& material);
    const GpuMesh& MeshFor(MeshShape shape, const std::string& customName, bool forShadow = false);
    void Collect(const Scene& scene, const Camera& camera, RenderStats& stats);
    void BuildBatches();
    void DrawDepth(const DepthTarget& target, const glm::mat4& viewProj, RenderStats& stats);
    void DrawMeshes(const std::vector<Batch>& batches, int passFlags, RenderStats& stats);
    int DrawDepthMaps(const glm::vec3& lightDir, DepthView& shadowView, DepthView& heightView, RenderStats& stats);
    void SetMeshUniforms(const glm::mat4& viewProj, const glm::vec3& cameraPos, const glm::vec3& lightDir,
                         const glm::vec3& lightColor, const DepthView& shadowView, const DepthView& heightView,
                         int passFlags);
    void DrawMeshPasses(glm::ivec2 viewport, int passFlags, RenderStats& stats);
    void DrawParticles(const glm::mat4& viewProj, const glm::mat4& view, float time, RenderStats& stats);
    void DrawBackdrop(glm::ivec2 viewport, RenderStats& stats);
    DepthView FitDepthView(const glm::vec3& direction, int size) const;
    void UseLook(const Look& look, int passFlags);
    bool BuildMeshProgram(std::string* error);

    Log* log_;
    PictureCache* pictures_;
    GlProgram meshProgram_, shadowProgram_, spriteProgram_, backdropProgram_;
    std::string meshDefines_;  // what meshProgram_ was built with
    GpuMesh box_, cylinder_, plane_;
    GpuMesh shadowCylinder_;  // fewer sides: a shadow's outline needs no smooth rim
    GLuint instanceBuffer_ = 0, spriteVao_ = 0, spriteCorners_ = 0, spriteBuffer_ = 0, emptyVao_ = 0;
    size_t instanceCapacity_ = 0, spriteCapacity_ = 0;
    DepthTarget shadow_, height_;

    MaterialTable materials_;
    std::vector<std::pair<std::string, std::unique_ptr<Look>>> looks_;
    std::vector<std::string> tags_;  // the looks' tags, each once
    std::vector<int> tagCounts_;     // this frame's, by tags_
    std::set<std::string, std::less<>> warned_;
    std::vector<Item> opaque_, translucent_;
    std::vector<InstanceData> stream_;
    std::vector<Batch> opaqueBatches_, translucentBatches_;
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    bool haveBounds_ = false;
    ParticleField particles_;
};

}  // namespace bt::gl
