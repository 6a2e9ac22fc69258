// OpenGL helpers.
#include "engine/render/gl/GlUtil.h"

#include <cstddef>
#include <vector>

namespace bt::gl {
namespace {

// The info log of a shader or a program, read with the matching pair of getters.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint id, GetIv getIv, GetLog getLog) {
    GLint length = 0;
    getIv(id, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null and is 0 when there is no log; one byte is
    // then kept so the buffer is never empty.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    getLog(id, length, nullptr, log.data());
    return log;
}

// The caller owns the shader returned. On failure it is already deleted, and a null `error` merely
// skips fetching the log.
GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error)
            *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     " shader: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Once linked, the program no longer needs them. Being still attached, they are only marked
    // here and go when the program is deleted, on the failure path below too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = "link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GpuMesh::~GpuMesh() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// May be called again to replace the mesh: the names are kept and only the contents change.
void GpuMesh::Upload(const MeshData& data) {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
    }
    // The vertex array comes first because it records the index buffer binding and the attribute
    // layout set below.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    // With a buffer bound, GL takes the pointer argument as a byte offset into it.
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(kAttrPart);
    glVertexAttribPointer(kAttrPart, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, part)));
    // A mat4 attribute fills four slots, one a column. Divisor 1 advances them once per instance
    // instead of per vertex. Their source is not set here, so BindInstances has to run before an
    // instanced draw.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kAttrModel + i);
        glVertexAttribDivisor(kAttrModel + i, 1);
    }
    glEnableVertexAttribArray(kAttrTint);
    glVertexAttribDivisor(kAttrTint, 1);
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(data.indices.size());
}

// Needs an earlier Upload, and leaves the vertex array bound for the draw. The offset lets several
// batches share one buffer: with 80-byte instances, a batch starting at the tenth has offset 720,
// and its third model column (slot 6) reads from 720 + 32 = 752.
void GpuMesh::BindInstances(GLuint buffer, size_t offset) const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(
            kAttrModel + i, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(offset + offsetof(InstanceData, model) + sizeof(glm::vec4) * i));
    glVertexAttribPointer(kAttrTint, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + offsetof(InstanceData, tint)));
}

GlTexture& GlTexture::operator=(GlTexture&& o) noexcept {
    // Without this test, assigning a texture to itself would delete it and leave the object empty.
    if (this != &o) {
        Reset(o.id_);
        o.id_ = 0;
    }
    return *this;
}

GlTexture::~GlTexture() { Reset(); }

// Takes ownership of `id`. The old name is deleted first, so `id` must not be the one already
// held.
void GlTexture::Reset(GLuint id) {
    if (id_) glDeleteTextures(1, &id_);
    id_ = id;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
    // The new program is built before the old one goes, so a failed build leaves the object usable
    // as it was. Success changes the id, and uniform locations looked up earlier no longer apply.
    GLuint id = BuildProgram(vertexSource, fragmentSource, error);
    if (!id) return false;
    if (id_) glDeleteProgram(id_);
    id_ = id;
    return true;
}

}  // namespace bt::gl
