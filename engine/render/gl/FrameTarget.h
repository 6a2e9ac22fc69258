// Where a frame is drawn before it reaches the window: a multisampled HDR target for the 3D
// pass, a bloom chain, and the finished sRGB picture the UI is drawn over. Screenshots and
// tests read that finished picture, so they never depend on the window being visible.
#pragma once

#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/gl/GlUtil.h"
#include "engine/render/gl/PictureCache.h"

namespace bt::gl {

class FrameTarget {
public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    bool Init(int samples, std::string* error);
    // Reallocates when the size changed. False (with *error) when the driver refuses.
    bool Resize(glm::ivec2 size, std::string* error);
    glm::ivec2 Size() const { return size_; }
    int Samples() const { return samples_; }

    void BeginScene();  // binds the HDR target
    void Finish();      // resolves, adds bloom, tone-maps into the finished picture and binds it
    // Draws the finished picture into the window's framebuffer, scaled to `windowPixels`.
    void Present(glm::ivec2 windowPixels);
    // The finished picture, top row first.
    RgbaImage ReadPixels() const;

    float exposure = 1.0f;
    float bloomStrength = 0.55f;

private:
    void Release();
    GLuint MakeColorTexture(glm::ivec2 size, GLint internal, GLenum format, GLenum type) const;

    GlProgram bright_, blur_, post_, copy_;
    GLuint emptyVao_ = 0;
    int samples_ = 0;
    glm::ivec2 size_{0};
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    GLuint hdrFbo_ = 0, hdrTexture_ = 0;
    GLuint bloomFbo_[2] = {0, 0}, bloomTexture_[2] = {0, 0};
    glm::ivec2 bloomSize_{0};
    GLuint finalFbo_ = 0, finalTexture_ = 0;
};

}  // namespace bt::gl
