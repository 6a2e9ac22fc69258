// The 3D pass. Sections: set-up; collecting the scene; batching; shadow pass; lit pass;
// particles.
#include "engine/render/gl/Renderer3D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/gl/Shaders.h"

namespace bt::gl {
namespace {

constexpr float kKeyLightScale = 3.3f;  // a Light of intensity 1 as bright as a cabinet spot
// One bit each, so the bits for a frame's depth maps and those for a look's pictures can be
// combined into the single uFlags value.
constexpr int kFlagFace = 1, kFlagEdge = 2, kFlagTile = 4, kFlagShadows = 8, kFlagHeights = 16;
// BuildMeshProgram ties the samplers to these units once per build; UseLook and SetMeshUniforms
// must bind their textures to the same ones.
constexpr GLint kUnitFace = 0, kUnitEdge = 1, kUnitTile = 2, kUnitShadow = 3, kUnitHeight = 4;

// One particle as the GPU reads it, 48 bytes. DrawParticles maps the three vectors to attributes 1
// to 3 by position, so a change of fields or order has to be made there too.
struct SpriteData {
    glm::vec4 centerSize;
    glm::vec4 color;
    glm::vec4 agePhase;
};

// The sRGB curve undone channel by channel, with its straight piece near black; 0.5 becomes about
// 0.214. Lighting sums are right only on linear values.
glm::vec3 SrgbToLinear(glm::vec3 c) {
    auto f = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return {f(c.r), f(c.g), f(c.b)};
}

// Makes room for `bytes` and leaves the buffer bound, which the callers' glBufferSubData relies
// on. The old contents are dropped. Capacity at least doubles when it grows: from 1000, a need of
// 1200 gives 2000 and a need of 5000 gives 5000.
void GrowBuffer(GLuint buffer, size_t bytes, size_t* capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > *capacity) *capacity = std::max(bytes, *capacity * 2);
    // Orphaning lets the driver hand out fresh memory while last frame's draws still read.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(*capacity), nullptr, GL_STREAM_DRAW);
}

}  // namespace

// ---- Set-up -------------------------------------------------------------------------------

Renderer3D::Renderer3D(Log& log, PictureCache& pictures) : log_(&log), pictures_(&pictures) {}

// Names still zero, as when Init failed or was not called, are skipped. The GL context must still
// be current here.
Renderer3D::~Renderer3D() {
    GLuint buffers[] = {instanceBuffer_, spriteCorners_, spriteBuffer_};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    shadow_.Release();
    height_.Release();
}

// Programs come first, so a shader that fails to build ends the call before any mesh or buffer is
// made. `error` may be null.
bool Renderer3D::Init(std::string* error) {
    std::string e;
    if (!BuildMeshProgram(&e) || !shadowProgram_.Build(shaders::kShadowVertex, shaders::kShadowFragment, &e) ||
        !spriteProgram_.Build(shaders::kSpriteVertex, shaders::kSpriteFragment, &e) ||
        !backdropProgram_.Build(shaders::WithDefines(shaders::kFullScreenVertex, "#define AT_FAR_PLANE 1\n").c_str(),
                                shaders::kBackdropFragment, &e)) {
        if (error) *error = "3D shaders: " + e;
        return false;
    }
    box_.Upload(BuildBox());
    cylinder_.Upload(BuildCylinder(cylinderSegments));
    shadowCylinder_.Upload(BuildCylinder(16));
    plane_.Upload(BuildPlane());
    glGenBuffers(1, &instanceBuffer_);
    // The backdrop is drawn without vertex attributes, but a core profile context still wants a
    // vertex array bound.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteCorners_);
    glGenBuffers(1, &spriteBuffer_);
    glBindVertexArray(spriteVao_);
    // Two triangles over the square from -1 to 1. They are attribute 0 and advance per vertex; the
    // per-particle attributes join the same vertex array in DrawParticles.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, spriteCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    return true;
}

// The lit shader for the settings as they are now; rebuilt only when they changed.
bool Renderer3D::BuildMeshProgram(std::string* error) {
    // This text is both the shader's options and the key that tells whether a rebuild is needed.
    // Values are brought into range first, so going from 4 shadow taps to 7 gives the same text
    // and no rebuild, while 2 counts as 1.
    const std::string defines = "#define SHADOW_TAPS " + std::to_string(shadowTaps >= 4 ? 4 : 1) +
                                "\n#define PILE_TAPS " + std::to_string(std::clamp(pileTaps, 1, 16)) +
                                "\n#define TILE_TAPS " + std::to_string(tileTaps >= 3 ? 3 : 1) +
                                "\n#define CLEARCOAT " + (clearcoat ? "1" : "0") + "\n";
    if (meshProgram_.id() && defines == meshDefines_) return true;
    const std::string fragment = shaders::WithDefines(shaders::kMeshFragment, defines);
    if (!meshProgram_.Build(shaders::kMeshVertex, fragment.c_str(), error)) return false;
    // Recorded after a successful build only, so settings that failed to compile are tried again
    // at the next Draw.
    meshDefines_ = defines;
    // Sampler units belong to the program object and start at zero after linking, so each build
    // has to set them again, with the program in use.
    meshProgram_.Use();
    glUniform1i(meshProgram_.Uniform("uFaceTex"), kUnitFace);
    glUniform1i(meshProgram_.Uniform("uEdgeTex"), kUnitEdge);
    glUniform1i(meshProgram_.Uniform("uTileTex"), kUnitTile);
    glUniform1i(meshProgram_.Uniform("uShadowMap"), kUnitShadow);
    glUniform1i(meshProgram_.Uniform("uHeightMap"), kUnitHeight);
    glUseProgram(0);
    return true;
}

// The map sizes and shader settings are merely stored: Draw compares them with what exists and
// rebuilds what differs. The picture and particle settings are passed on at once. cylinderSegments
// is left alone, as its mesh is made in Init.
void Renderer3D::ApplyQuality(const QualitySettings& quality) {
    shadowMapSize = quality.shadowMapSize;
    heightMapSize = quality.heightMapSize;
    shadowTaps = quality.shadowTaps;
    pileTaps = quality.pileTaps;
    tileTaps = quality.tileTaps;
    clearcoat = quality.clearcoat;
    surfacePictures = quality.surfacePictures;
    pictures_->SetAnisotropy(quality.anisotropy);
    pictures_->SetTrilinear(quality.trilinear);
    particles_.SetShare(quality.particleShare);
}

// Makes the target ready at the wanted size and says whether it can be used. With the size
// unchanged it returns early, so calling it each frame is cheap; a new size gives the same texture
// fresh storage. A size of zero or less is the way to switch a map off. Making a target changes
// the framebuffer binding, which Draw puts back.
bool Renderer3D::DepthTarget::Ensure(int wanted, bool compare, Log& log) {
    if (wanted <= 0) return false;
    if (texture && size == wanted) return true;
    if (!fbo) glGenFramebuffers(1, &fbo);
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, wanted, wanted, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of testing a reference depth, as the shadow
    // map needs; with it off, the stored depth itself, from which the height map's heights are
    // worked out.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, compare ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment, so drawing and reading colour are turned off; some drivers
    // call the framebuffer incomplete otherwise.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    size = wanted;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    log.Warning("renderer: depth framebuffer incomplete; drawing without shadows");
    Release();
    return false;
}

// Resetting the names and size makes a second call harmless and lets Ensure start afresh.
void Renderer3D::DepthTarget::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
    fbo = texture = 0;
    size = 0;
}

// Clearing looks_ frees the Look objects that the last frame's items and batches point to. That
// holds because Collect and BuildBatches refill those lists before they are drawn from, so this
// must not be called in the middle of a Draw. tags_ is kept, and its indices stay valid.
void Renderer3D::SetMaterials(const MaterialTable& materials) {
    if (materials == materials_) return;  // the window hands the app's table over every frame
    materials_ = materials;
    looks_.clear();
}

// Finds the cached look or makes it on first use. Each Look sits in its own allocation, so the
// references handed out survive looks_ growing, though not SetMaterials with a different table.
const Renderer3D::Look& Renderer3D::LookFor(const std::string& material) {
    // A handful of materials: a short list beats a map, and pointers into it stay put.
    for (const auto& [name, look] : looks_)
        if (name == material) return *look;
    auto look = std::make_unique<Look>();
    // The insert runs only when the lookup fails, and it succeeds once per name, so an unknown
    // material is reported a single time even if the table changes later.
    if (!materials_.Find(material, &look->look) && warned_.insert(material).second)
        log_->Warning("renderer: unknown material \"" + material + "\", drawn neutral grey");
    look->linearColor = SrgbToLinear(look->look.color);
    // Taken before the look is appended, so it equals the look's index in looks_.
    look->order = looks_.size();
    if (!look->look.tag.empty()) {
        // For a new tag the search ends at the end of the list, and that distance is the index the
        // tag gets when it is appended: with two tags known, the third gets 2.
        auto at = std::find(tags_.begin(), tags_.end(), look->look.tag);
        look->tag = static_cast<int>(at - tags_.begin());
        if (at == tags_.end()) tags_.push_back(look->look.tag);
    }
    looks_.emplace_back(material, std::move(look));
    return *looks_.back().second;
}

// Built-in shapes ignore the name. A shadow pass gets the cylinder with 16 sides; a custom shape
// falls back to the box.
const GpuMesh& Renderer3D::MeshFor(MeshShape shape, const std::string& customName, bool forShadow) {
    switch (shape) {
        case MeshShape::Box:
            return box_;
        case MeshShape::Cylinder:
            return forShadow ? shadowCylinder_ : cylinder_;
        case MeshShape::Plane:
            return plane_;
        case MeshShape::Custom:
            break;
    }
    // The prefix keeps mesh names apart from material names, which share warned_.
    if (warned_.insert("mesh:" + customName).second)
        log_->Warning("renderer: no mesh named \"" + customName + "\", drawn as a box");
    return box_;
}

// ---- Collecting the scene -----------------------------------------------------------------

void Renderer3D::Collect(const Scene& scene, const Camera& camera, RenderStats& stats) {
    opaque_.clear();
    translucent_.clear();
    haveBounds_ = false;
    tagCounts_.clear();
    const glm::mat4 view = camera.ViewMatrix();
    for (const MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled || !r->visible) continue;
        const Look& look = LookFor(r->material);
        MeshShape shape = r->shape;
        if (shape == MeshShape::Custom) {
            MeshFor(shape, r->mesh);  // warns once; drawn as a box
            // From here on it is an ordinary box, so it can share a batch with real boxes, and the
            // draw loops, which pass no mesh name, do not meet a custom shape.
            shape = MeshShape::Box;
        }
        // Read from right to left: the unit mesh is scaled to its size, moved by the offset, then
        // placed by the object's transform. The offset is therefore in the object's own units and
        // not multiplied by the size.
        const glm::mat4 model = r->transform().LocalToWorld() * glm::translate(glm::mat4(1.0f), r->offset) *
                                glm::scale(glm::mat4(1.0f), r->size);
        // Eye space looks down -z, so the sign is turned to make a larger depth mean farther away:
        // a centre at eye z -12 has depth 12.
        Item item{&look, shape, {model, r->tint}, -(view * model[3]).z, r->castShadows && look.look.castShadows};
        ++stats.instances;
        if (look.tag >= 0) {
            // LookFor may just have added a tag, so the counts grow to match tags_ before they are
            // indexed.
            if (tagCounts_.size() <= static_cast<size_t>(look.tag)) tagCounts_.resize(tags_.size(), 0);
            ++tagCounts_[static_cast<size_t>(look.tag)];
        }
        // Translucency may come from the material or from the tint of this one renderer. Such
        // items stay out of the bounds and of opaque_, and so cast no shadow.
        if (look.look.opacity < 1.0f || r->tint.a < 1.0f) {
            translucent_.push_back(item);
            continue;
        }
        // The box around the transformed unit cube, for fitting the shadow map.
        const glm::vec3 c(model[3]);
        // Half the sum of the absolute axis columns is how far the turned box reaches along each
        // world axis. A unit cube turned 45 degrees about y reaches (0.707 + 0.707) / 2 = 0.707
        // along x.
        const glm::vec3 half =
            (glm::abs(glm::vec3(model[0])) + glm::abs(glm::vec3(model[1])) + glm::abs(glm::vec3(model[2]))) * 0.5f;
        // The first opaque item sets the bounds outright; merging it with the initial zeros would
        // pull the world origin into the fit.
        if (!haveBounds_) {
            boundsMin_ = c - half;
            boundsMax_ = c + half;
            haveBounds_ = true;
        } else {
            boundsMin_ = glm::min(boundsMin_, c - half);
            boundsMax_ = glm::max(boundsMax_, c + half);
        }
        opaque_.push_back(item);
    }
    for (size_t i = 0; i < tagCounts_.size(); ++i)
        if (tagCounts_[i] > 0) stats.tagged.emplace_back(tags_[i], tagCounts_[i]);
}

// ---- Batching -----------------------------------------------------------------------------

void Renderer3D::BuildBatches() {
    // Both kinds of batch index one shared stream, opaque instances first and translucent ones
    // after them, so a single upload serves the depth passes and the lit pass.
    stream_.clear();
    opaqueBatches_.clear();
    translucentBatches_.clear();
    // By when looks were first drawn, the newest first, never by their addresses: a frame draws the
    // same way in every run, in the order the table's pictures were made with (which of two
    // coplanar faces shows is decided by which goes first).
    auto rank = [](const Look* look) { return SIZE_MAX - look->order; };
    // castShadows is part of the key so that a batch either casts as a whole or not at all;
    // DrawDepth skips whole batches on that basis.
    auto key = [&](const Item& i) { return std::make_tuple(rank(i.look), static_cast<int>(i.shape), i.castShadows); };
    // Stable, so items with equal keys keep the order in which the scene listed them.
    std::stable_sort(opaque_.begin(), opaque_.end(), [&](const Item& a, const Item& b) { return key(a) < key(b); });
    // Glass goes far to near; neighbours with the same look still share a draw.
    std::stable_sort(translucent_.begin(), translucent_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // Opens a new batch whenever the key differs from the last batch's. Sorted opaque items A A A
    // B make two batches; glass, sorted by depth alone, may come as A B A and makes three, since
    // joining the two A's would break the far-to-near order.
    auto batch = [&](const std::vector<Item>& items, std::vector<Batch>& out) {
        for (const Item& i : items) {
            if (out.empty() || key(i) != std::make_tuple(rank(out.back().look), static_cast<int>(out.back().shape),
                                                         out.back().castShadows))
                out.push_back({i.look, i.shape, stream_.size(), 0, i.castShadows});
            stream_.push_back(i.instance);
            ++out.back().count;
        }
    };
    batch(opaque_, opaqueBatches_);
    batch(translucent_, translucentBatches_);
    // With no instances both batch lists are empty too, so nothing will read the buffer.
    if (stream_.empty()) return;
    const size_t bytes = stream_.size() * sizeof(InstanceData);
    GrowBuffer(instanceBuffer_, bytes, &instanceCapacity_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), stream_.data());
}

// ---- Shadow pass --------------------------------------------------------------------------

Renderer3D::DepthView Renderer3D::FitDepthView(const glm::vec3& direction, int size) const {
    // The eye stands two radii back from the centre, which puts the whole box in front of it.
    // Bounds of 6 by 2 by 3 have a diagonal of 7, so the radius is 3.5 + 1 = 4.5 and the eye is 9
    // units away.
    const glm::vec3 center = (boundsMin_ + boundsMax_) * 0.5f;
    const float radius = glm::length(boundsMax_ - boundsMin_) * 0.5f + 1.0f;
    // An up vector parallel to the view direction would leave lookAt without a sideways axis, so
    // steep directions, the height map's among them, use z.
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 eye = center - direction * radius * 2.0f;
    const glm::mat4 view = glm::lookAtRH(eye, center, up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    // The three low bits of i pick the maximum or minimum on x, y and z: i = 5 takes the largest
    // x, the smallest y and the largest z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{(i & 1) ? boundsMax_.x : boundsMin_.x, (i & 2) ? boundsMax_.y : boundsMin_.y,
                               (i & 4) ? boundsMax_.z : boundsMin_.z};
        const glm::vec3 p(view * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    DepthView v;
    // Eye space looks down -z: near and far are the negated z range.
    const float nearDist = -hi.z - 0.5f, farDist = -lo.z + 0.5f;
    v.viewProj = glm::orthoRH_NO(lo.x, hi.x, lo.y, hi.y, nearDist, farDist) * view;
    // The wider side decides, as the square map is stretched over both: 20 units over 2048 texels
    // is just under 0.01 a texel.
    v.texelWorld = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(size);
    // The fitted width spans 0 to 1 in texture coordinates, so one world unit is 1 / width. The
    // lower limit prevents a division by zero for flat bounds.
    v.uvPerUnit = 1.0f / glm::max(glm::vec2(hi.x - lo.x, hi.y - lo.y), glm::vec2(1e-3f));
    v.nearHeight = eye.y - nearDist;
    // The span turns a stored depth back into a distance. With eye z from -11 to -7, near is 6.5,
    // far is 11.5 and the span 5; seen straight down with depth 0 at height 5.5, a depth of 0.5
    // lies at height 3.
    v.depthSpan = farDist - nearDist;
    return v;
}

// Draws the casting opaque batches into a depth target from one direction. BuildBatches must have
// filled the instance buffer, and Ensure must have succeeded for the target. The target stays
// bound, so the caller has to bind its own framebuffer again.
void Renderer3D::DrawDepth(const DepthTarget& target, const glm::mat4& viewProj, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.size, target.size);
    // A clear obeys the depth mask, so the passes that switch depth writes off have to switch them
    // on again for the next frame.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a surface are drawn, so neither the winding seen from the light nor a plane's
    // facing decides whether it casts.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    shadowProgram_.Use();
    glUniformMatrix4fv(shadowProgram_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    for (const Batch& b : opaqueBatches_) {
        if (!b.castShadows) continue;
        const GpuMesh& mesh = MeshFor(b.shape, {}, true);
        // The batch's place in the stream is given as a byte offset when binding, because this
        // draw call itself starts at instance 0.
        mesh.BindInstances(instanceBuffer_, b.first * sizeof(InstanceData));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// ---- Lit pass -----------------------------------------------------------------------------

void Renderer3D::UseLook(const Look& look, int passFlags) {
    // The values go to whichever program is current, so meshProgram_ has to be in use before this
    // is called.
    const MaterialLook& m = look.look;
    const GLuint p = meshProgram_.id();
    glUniform3fv(glGetUniformLocation(p, "uColor"), 1, glm::value_ptr(look.linearColor));
    glUniform1f(glGetUniformLocation(p, "uMetallic"), m.metallic);
    glUniform1f(glGetUniformLocation(p, "uRoughness"), m.roughness);
    glUniform1f(glGetUniformLocation(p, "uOpacity"), m.opacity);
    glUniform1f(glGetUniformLocation(p, "uEmissive"), m.emissive);
    glUniform1f(glGetUniformLocation(p, "uClearcoat"), m.clearcoat);
    glUniform1f(glGetUniformLocation(p, "uBump"), m.bump);
    glUniform1f(glGetUniformLocation(p, "uEdgeRepeats"), m.edgeRepeats);
    glUniform1f(glGetUniformLocation(p, "uTileScale"), m.tileSize);
    // Begins with the depth map bits and gains one for each picture that was found. For a missing
    // picture the unit may still hold an earlier look's texture; the clear bit tells the shader
    // that it does not belong here.
    int flags = passFlags;
    auto bind = [&](const std::string& name, float pixels, GLint unit, int flag) {
        if (name.empty()) return;
        const PictureTexture* t = pictures_->Get(name, pixels, PictureCache::Use::Surface);
        if (!t) return;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, t->texture);
        flags |= flag;
    };
    // The sizes scale with the quality setting: at surfacePictures 0.5, face and edge ask for 256
    // and the tile picture for 512.
    bind(m.facePicture, 512 * surfacePictures, kUnitFace, kFlagFace);
    bind(m.edgePicture, 512 * surfacePictures, kUnitEdge, kFlagEdge);
    bind(m.tilePicture, 1024 * surfacePictures, kUnitTile, kFlagTile);
    glUniform1i(glGetUniformLocation(p, "uFlags"), flags);
}

// Draws the batches in the order given, which matters for glass. Blending, depth writes, culling
// and the current program are the caller's business.
void Renderer3D::DrawMeshes(const std::vector<Batch>& batches, int flags, RenderStats& stats) {
    for (const Batch& b : batches) {
        UseLook(*b.look, flags);
        const GpuMesh& mesh = MeshFor(b.shape, {});
        mesh.BindInstances(instanceBuffer_, b.first * sizeof(InstanceData));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
    }
}

// At the far plane, where only what nothing covers passes the depth test.
void Renderer3D::DrawBackdrop(glm::ivec2 viewport, RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    // The cleared depth equals the far plane's, so a strict less-than test would reject the
    // backdrop everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    backdropProgram_.Use();
    glUniform1f(backdropProgram_.Uniform("uAspect"),
                static_cast<float>(viewport.x) / static_cast<float>(std::max(viewport.y, 1)));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

namespace {

// `dir` is the way the light travels; SetMeshUniforms turns it round to point towards the light.
// `color` includes the intensity and may exceed 1.
struct KeyLight {
    glm::vec3 dir;
    glm::vec3 color;
};

// The scene's first enabled light, or a warm one from above and in front.
KeyLight FindKeyLight(const Scene& scene) {
    KeyLight key{glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f)), glm::vec3(1.0f, 0.95f, 0.85f)};
    for (const Light* light : scene.FindObjectsOfType<Light>()) {
        if (!light->enabled) continue;
        key = {glm::normalize(light->transform().Forward()), light->color * light->intensity};
        break;
    }
    key.color *= kKeyLightScale;
    return key;
}

}  // namespace

// One frame, in an order the steps depend on: collecting gives the bounds and items, batching
// fills the instance buffer, the depth maps need both, and the lit pass samples the maps.
// Particles come last, over the finished picture.
RenderStats Renderer3D::Draw(const Scene& scene, glm::ivec2 viewport) {
    RenderStats stats;
    // The depth passes bind framebuffers of their own, so the caller's is remembered here for
    // clearTarget to bind again.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glDisable(GL_BLEND);
    // A scissor left on by an earlier pass would also clip the clears, those of the depth maps
    // included.
    glDisable(GL_SCISSOR_TEST);
    auto clearTarget = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, viewport.x, viewport.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };

    Camera* camera = Camera::Main(scene);
    // Comes before the camera check, so particles keep up with game time even in frames that do
    // not show them.
    particles_.Update(scene, scene.Time());
    if (!camera) {
        clearTarget();
        DrawBackdrop(viewport, stats);
        glBindVertexArray(0);
        glUseProgram(0);
        return stats;
    }
    std::string shaderError;
    if (!BuildMeshProgram(&shaderError) && warned_.insert("shader").second)
        log_->Error("renderer: 3D shaders: " + shaderError);  // drawn with the last good build
    Collect(scene, *camera, stats);
    BuildBatches();
    stats.groups = static_cast<int>(opaqueBatches_.size() + translucentBatches_.size());

    const KeyLight key = FindKeyLight(scene);
    DepthView shadowView, heightView;
    const int passFlags = DrawDepthMaps(key.dir, shadowView, heightView, stats);
    // The depth maps are drawn before the scene's target is touched: a software rasteriser then
    // finishes each target once instead of coming back to it.
    clearTarget();

    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(std::max(viewport.y, 1));
    const glm::mat4 view = camera->ViewMatrix();
    const glm::mat4 viewProj = camera->ProjectionMatrix(aspect) * view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the camera's mirrored view turns outward faces clockwise
    meshProgram_.Use();
    SetMeshUniforms(viewProj, camera->transform().Position(), key.dir, key.color, shadowView, heightView, passFlags);
    DrawMeshPasses(viewport, passFlags, stats);
    // Culling and winding go back to GL's defaults before the sprites and whatever the caller
    // draws next.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    DrawParticles(viewProj, view, static_cast<float>(scene.Time()), stats);

    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    return stats;
}

// The shadow map and the heap's height map; the flags say which the lit pass may sample.
int Renderer3D::DrawDepthMaps(const glm::vec3& lightDir, DepthView& shadowView, DepthView& heightView,
                              RenderStats& stats) {
    int passFlags = 0;
    // The bounds are tested first, so a scene without opaque meshes neither allocates a map nor
    // renders one. A bit is set only for a map drawn in this frame.
    if (haveBounds_ && shadow_.Ensure(shadowMapSize, true, *log_)) {
        shadowView = FitDepthView(lightDir, shadowMapSize);
        DrawDepth(shadow_, shadowView.viewProj, stats);
        passFlags |= kFlagShadows;
    }
    if (haveBounds_ && height_.Ensure(heightMapSize, false, *log_)) {
        heightView = FitDepthView({0, -1, 0}, heightMapSize);
        DrawDepth(height_, heightView.viewProj, stats);
        passFlags |= kFlagHeights;
    }
    return passFlags;
}

void Renderer3D::SetMeshUniforms(const glm::mat4& viewProj, const glm::vec3& cameraPos, const glm::vec3& lightDir,
                                 const glm::vec3& lightColor, const DepthView& shadowView, const DepthView& heightView,
                                 int passFlags) {
    const GLuint p = meshProgram_.id();
    glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(glGetUniformLocation(p, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(shadowView.viewProj));
    // One and a half texels in world units, so the offset follows the fit: texels of 0.01 give
    // 0.015.
    glUniform1f(glGetUniformLocation(p, "uShadowOffset"), shadowView.texelWorld * 1.5f);
    glUniformMatrix4fv(glGetUniformLocation(p, "uHeightViewProj"), 1, GL_FALSE, glm::value_ptr(heightView.viewProj));
    glUniform2fv(glGetUniformLocation(p, "uHeightUvPerUnit"), 1, glm::value_ptr(heightView.uvPerUnit));
    glUniform1f(glGetUniformLocation(p, "uHeightTop"), heightView.nearHeight);
    glUniform1f(glGetUniformLocation(p, "uHeightSpan"), heightView.depthSpan);
    glUniform3fv(glGetUniformLocation(p, "uCameraPos"), 1, glm::value_ptr(cameraPos));
    const glm::vec3 toLight = -lightDir;
    glUniform3fv(glGetUniformLocation(p, "uLightDir"), 1, glm::value_ptr(toLight));
    glUniform3fv(glGetUniformLocation(p, "uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform1f(glGetUniformLocation(p, "uAmbient"), 1.0f);
    const float texel = 1.0f / static_cast<float>(shadowMapSize);
    glUniform2f(glGetUniformLocation(p, "uShadowTexel"), texel, texel);
    glActiveTexture(GL_TEXTURE0 + kUnitShadow);
    // Binding 0 when there is no map this frame keeps a stale one from staying on the unit.
    glBindTexture(GL_TEXTURE_2D, (passFlags & kFlagShadows) ? shadow_.texture : 0);
    glActiveTexture(GL_TEXTURE0 + kUnitHeight);
    glBindTexture(GL_TEXTURE_2D, (passFlags & kFlagHeights) ? height_.texture : 0);
}

// Opaque meshes, the backdrop where they left the view open, then the translucent ones.
void Renderer3D::DrawMeshPasses(glm::ivec2 viewport, int passFlags, RenderStats& stats) {
    DrawMeshes(opaqueBatches_, passFlags, stats);
    // Behind everything, so after it: the depth test leaves out the pixels the table covers.
    glDisable(GL_CULL_FACE);
    // Comes before the glass, which has to blend over the backdrop and leaves no depth of its own
    // to hold it back.
    DrawBackdrop(viewport, stats);
    glEnable(GL_CULL_FACE);
    // The backdrop switched programs. Uniform values stay with their program, so those from
    // SetMeshUniforms need not be sent again.
    meshProgram_.Use();
    if (translucentBatches_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied: reflections stay bright
    // Glass is still tested against the opaque depth, but writes none, so one pane cannot cut away
    // another.
    glDepthMask(GL_FALSE);
    DrawMeshes(translucentBatches_, passFlags, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ---- Particles ----------------------------------------------------------------------------

void Renderer3D::DrawParticles(const glm::mat4& viewProj, const glm::mat4& view, float time, RenderStats& stats) {
    const auto& particles = particles_.Particles();
    stats.particles = static_cast<int>(particles.size());
    if (particles.empty()) return;
    std::vector<SpriteData> sprites;
    sprites.reserve(particles.size());
    // Age goes over as a share of the lifetime: 0.5 seconds into a life of 2 gives 0.25.
    for (const Particle& p : particles)
        sprites.push_back({glm::vec4(p.position, p.size), p.color, glm::vec4(p.age / p.life, p.phase, 0, 0)});
    const size_t bytes = sprites.size() * sizeof(SpriteData);
    // Bound first, because the attribute set-up below is recorded in the vertex array that is
    // current.
    glBindVertexArray(spriteVao_);
    GrowBuffer(spriteBuffer_, bytes, &spriteCapacity_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sprites.data());
    const auto stride = static_cast<GLsizei>(sizeof(SpriteData));
    // The vectors lie 0, 16 and 32 bytes into each record. A divisor of 1 advances them once per
    // sprite, while attribute 0 runs through the corners. The pointers take the buffer GrowBuffer
    // left bound.
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(sizeof(glm::vec4) * i));
        glVertexAttribDivisor(1 + i, 1);
    }
    // Camera right and up in world space: the first two rows of the view's rotation.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    // glm indexes the column first, so a row is gathered from three columns.
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    spriteProgram_.Use();
    glUniformMatrix4fv(spriteProgram_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(spriteProgram_.Uniform("uCameraRight"), 1, glm::value_ptr(right));
    glUniform3fv(spriteProgram_.Uniform("uCameraUp"), 1, glm::value_ptr(up));
    glUniform1f(spriteProgram_.Uniform("uTime"), time);
    glEnable(GL_BLEND);
    // Light is simply added, so the result does not depend on the order and the sprites need no
    // sorting.
    glBlendFunc(GL_ONE, GL_ONE);
    // The depth test from Draw stays on, so meshes hide sprites behind them, but sprites do not
    // hide one another.
    glDepthMask(GL_FALSE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(sprites.size()));
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace bt::gl
