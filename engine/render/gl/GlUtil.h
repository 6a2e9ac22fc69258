// Small OpenGL helpers over libepoxy: shader programs, meshes on the GPU with an instance stream,
// and owned GL names that free themselves.
#pragma once

#include <string>

#include <epoxy/gl.h>

#include "engine/render/gl/MeshData.h"

namespace bt::gl {

// Compiles and links; 0 with *error holding the driver's log on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

// One instance of an instanced mesh draw, as the vertex shader reads it.
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
};

// Vertex attribute slots shared by every mesh shader.
enum AttributeSlot : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrPart = 3,
    kAttrModel = 4,  // four columns: 4..7
    kAttrTint = 8,
};

class GpuMesh {
public:
    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    void Upload(const MeshData& data);
    // Binds the VAO with its instance attributes reading `buffer` from `offset` bytes on.
    void BindInstances(GLuint buffer, size_t offset) const;
    void Bind() const { glBindVertexArray(vao_); }
    GLsizei IndexCount() const { return indexCount_; }
    bool Valid() const { return vao_ != 0; }

private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei indexCount_ = 0;
};

// A texture, buffer or program name owned by one object.
class GlTexture {
public:
    GlTexture() = default;
    explicit GlTexture(GLuint id) : id_(id) {}
    GlTexture(GlTexture&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    GlTexture& operator=(GlTexture&& o) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    ~GlTexture();
    GLuint id() const { return id_; }
    void Reset(GLuint id = 0);

private:
    GLuint id_ = 0;
};

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};

}  // namespace bt::gl
