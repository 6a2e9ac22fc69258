// Where a frame is drawn before it reaches the window: an HDR target for the 3D pass (multisampled
// or not, at the window's size or a share of it), a bloom chain, and the finished sRGB picture at
// the window's size that the UI is drawn over. Screenshots and tests read that finished picture,
// so they never depend on the window being visible; a shown frame nobody reads goes straight to
// the window instead.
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
    // Multisampling (clamped to what the driver offers), bloom and its rounds of blurring (1 or
    // 2), and the share of each side of the finished picture the 3D pass draws (0.25..1,
    // upscaled when tone-mapped). Takes effect at the next Resize.
    void Configure(int samples, bool bloom, float renderScale, int bloomRounds = 2);
    // Reallocates when the size or the configuration changed. False (with *error) when the
    // driver refuses.
    bool Resize(glm::ivec2 size, std::string* error);
    glm::ivec2 Size() const { return size_; }
    glm::ivec2 SceneSize() const { return sceneSize_; }  // the 3D pass's pixels
    int Samples() const { return samples_; }
    bool Bloom() const { return bloom_; }

    void BeginScene();  // binds the HDR target at the scene's size
    // Resolves, adds bloom and tone-maps into the finished picture, or straight into the window's
    // framebuffer (`toWindow`: no picture to read back, and no copy to present), and binds it.
    void Finish(bool toWindow = false);
    // Draws the finished picture into the window's framebuffer, scaled to `windowPixels`, or
    // into the part of it at `origin` (pixels from the bottom-left) of `size`, the rest black.
    void Present(glm::ivec2 windowPixels, glm::ivec2 origin = {0, 0}, glm::ivec2 size = {0, 0});
    // The finished picture, top row first.
    RgbaImage ReadPixels() const;

    float exposure = 1.0f;
    float bloomStrength = 0.55f;

private:
    void Release();
    GLuint MakeColorTexture(glm::ivec2 size, GLint internal, GLenum format, GLenum type) const;
    bool BuildPost(std::string* error);
    // A colour texture of this size as the only attachment of a new framebuffer (left bound).
    GLuint MakeTextureTarget(GLuint& fbo, glm::ivec2 size, GLint internal, GLenum format, GLenum type) const;
    void MakeMultisampled(glm::ivec2 scene);  // falls back to none when refused
    bool MakeSceneTarget(glm::ivec2 scene, std::string* error);
    void DrawBloom();
    void ToneMap(bool toWindow);

    GlProgram bright_, wideBright_, blur_, post_, copy_;
    GLuint emptyVao_ = 0;
    int maxSamples_ = 0;
    int samples_ = 0;       // wanted, clamped; 0 after the driver refused them at a size
    int askedSamples_ = 0;  // as configured
    bool bloom_ = true;
    int bloomRounds_ = 2;
    bool postHasBloom_ = false;
    float renderScale_ = 1.0f;
    bool dirty_ = false;  // configured anew since the last allocation
    glm::ivec2 size_{0};
    glm::ivec2 sceneSize_{0};
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;       // multisampled only
    GLuint hdrFbo_ = 0, hdrTexture_ = 0, hdrDepth_ = 0;  // the depth when drawn into directly
    GLuint bloomFbo_[2] = {0, 0}, bloomTexture_[2] = {0, 0};
    glm::ivec2 bloomSize_{0};
    GLuint toneFbo_ = 0, toneTexture_ = 0;  // a smaller scene tone-mapped at its own size
    GLuint finalFbo_ = 0, finalTexture_ = 0;
};

}  // namespace bt::gl
