// Offscreen targets, bloom and tone mapping.
#include "engine/render/gl/FrameTarget.h"

#include <algorithm>
#include <cstring>

#include "engine/render/gl/Shaders.h"

namespace bt::gl {

// Allocates the framebuffers a frame passes through and runs the passes between them: the scene
// lands in a half-float HDR target, then is resolved if multisampled, has its bright parts
// blurred, is tone-mapped to 8 bits and is upscaled if it was drawn smaller. Init comes first,
// with a GL context current. Configure only records settings and Resize turns them into
// framebuffers, so BeginScene and Finish need a successful Resize to a positive size before them.
// Framebuffer names also steer the passes: a nonzero toneFbo_ means the scene and the finished
// picture differ in size.
FrameTarget::~FrameTarget() {
    Release();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool FrameTarget::Init(int samples, std::string* error) {
    std::string e;
    if (!bright_.Build(shaders::kFullScreenVertex, shaders::kBrightFragment, &e) ||
        !wideBright_.Build(shaders::kFullScreenVertex,
                           shaders::WithDefines(shaders::kBrightFragment, "#define WIDE 1\n").c_str(), &e) ||
        !blur_.Build(shaders::kFullScreenVertex, shaders::kBlurFragment, &e) ||
        !copy_.Build(shaders::kFullScreenVertex, shaders::kCopyFragment, &e)) {
        if (error) *error = "post shaders: " + e;
        return false;
    }
    // Core profiles refuse to draw without a vertex array bound, even when a pass feeds no
    // attributes, so the full-screen triangles share this empty one.
    glGenVertexArrays(1, &emptyVao_);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // Must follow the GL_MAX_SAMPLES query, because Configure clamps against maxSamples_, which is
    // 0 until then.
    Configure(samples, bloom_, renderScale_, bloomRounds_);
    return BuildPost(error);
}

// The tone-mapping pass with or without its bloom input: without, it reads one texture a pixel.
bool FrameTarget::BuildPost(std::string* error) {
    // Bloom is compiled in or out, so only a change of bloom_ needs a new program; other settings
    // reuse the one there is.
    if (post_.id() && postHasBloom_ == bloom_) return true;
    const std::string fragment =
        shaders::WithDefines(shaders::kPostFragment, bloom_ ? "#define BLOOM 1\n" : "#define BLOOM 0\n");
    std::string e;
    // On failure GlProgram::Build keeps the program it had and postHasBloom_ stays as it was, so
    // the next call tries again.
    if (!post_.Build(shaders::kFullScreenVertex, fragment.c_str(), &e)) {
        if (error) *error = "post shaders: " + e;
        return false;
    }
    postHasBloom_ = bloom_;
    return true;
}

void FrameTarget::Configure(int samples, bool bloom, float renderScale, int bloomRounds) {
    renderScale = std::clamp(renderScale, 0.25f, 1.0f);
    bloomRounds = std::clamp(bloomRounds, 1, 2);
    // The post_.id() test lets Init through even when the settings are unchanged. After a
    // Configure of 4 samples before Init, samples_ is 0 (clamped to a limit of 0); Init asking for
    // 4 again must still clamp anew against the real limit.
    if (samples == askedSamples_ && bloom == bloom_ && renderScale == renderScale_ && bloomRounds == bloomRounds_ &&
        post_.id())
        return;
    // The raw request is kept for the comparison above, since samples_ may have been clamped or
    // set to 0 by MakeMultisampled. Asking for 16 each frame on a driver that offers 8 thus
    // reallocates once, not every frame.
    askedSamples_ = samples;
    samples_ = std::clamp(samples, 0, maxSamples_);
    bloom_ = bloom;
    bloomRounds_ = bloomRounds;
    renderScale_ = renderScale;
    dirty_ = true;
}

// Safe to repeat: each name is deleted only if nonzero and zeroed afterwards. The shader programs
// and emptyVao_ survive, as they don't depend on the size.
void FrameTarget::Release() {
    GLuint fbos[] = {msFbo_, hdrFbo_, bloomFbo_[0], bloomFbo_[1], toneFbo_, finalFbo_};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    GLuint rbos[] = {msColor_, msDepth_, hdrDepth_};
    for (GLuint r : rbos)
        if (r) glDeleteRenderbuffers(1, &r);
    GLuint textures[] = {hdrTexture_, bloomTexture_[0], bloomTexture_[1], toneTexture_, finalTexture_};
    for (GLuint t : textures)
        if (t) glDeleteTextures(1, &t);
    msFbo_ = msColor_ = msDepth_ = hdrFbo_ = hdrTexture_ = hdrDepth_ = finalFbo_ = finalTexture_ = 0;
    toneFbo_ = toneTexture_ = 0;
    bloomFbo_[0] = bloomFbo_[1] = bloomTexture_[0] = bloomTexture_[1] = 0;
    // A zero size keeps Resize from taking its early return while nothing is allocated.
    size_ = sceneSize_ = {0, 0};
}

GLuint FrameTarget::MakeColorTexture(glm::ivec2 size, GLint internal, GLenum format, GLenum type) const {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, size.x, size.y, 0, format, type, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and sample as black. Linear filtering also does the smoothing when the picture is
    // upscaled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps blur taps beyond an edge from fetching the opposite side of the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

namespace {

// Tests whichever framebuffer is bound, so it has to run while the one just made still is.
bool Complete(const char* what, std::string* error) {
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    if (error) *error = std::string("framebuffer incomplete: ") + what;
    return false;
}

}  // namespace

bool FrameTarget::Resize(glm::ivec2 size, std::string* error) {
    if (size == size_ && !dirty_) return true;
    Release();
    dirty_ = false;
    // An empty size, such as a minimised window's, counts as success with nothing allocated.
    if (size.x <= 0 || size.y <= 0) return true;
    if (!BuildPost(error)) return false;
    // 1920x1080 at a scale of 0.5 gives a 960x540 scene. The floor of 1 matters for tiny sizes: 1
    // pixel at 0.25 rounds to 0, which cannot be drawn into.
    const glm::ivec2 scene = glm::max(glm::ivec2(glm::round(glm::vec2(size) * renderScale_)), glm::ivec2(1));
    // Goes before MakeSceneTarget, which gives the HDR target its own depth buffer only if
    // samples_ has ended up 0 here.
    MakeMultisampled(scene);
    if (!MakeSceneTarget(scene, error)) return false;
    if (bloom_) {
        // A 960x540 scene gets 240x135 for two rounds, 120x67 for one (integer division).
        bloomSize_ = glm::max(scene / (bloomRounds_ == 1 ? 8 : 4), glm::ivec2(1));
        for (int i = 0; i < 2; ++i) {
            bloomTexture_[i] = MakeTextureTarget(bloomFbo_[i], bloomSize_, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
            if (!Complete("bloom", error)) return false;
        }
    }
    if (scene != size) {
        toneTexture_ = MakeTextureTarget(toneFbo_, scene, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
        if (!Complete("tone", error)) return false;
    }
    finalTexture_ = MakeTextureTarget(finalFbo_, size, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    if (!Complete("final", error)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Set last, so that any failure above leaves size_ at zero and the next Resize tries again.
    size_ = size;
    sceneSize_ = scene;
    return true;
}

// Overwrites `fbo` without deleting what it held, so Release must have run before. MakeSceneTarget
// relies on the framebuffer staying bound to attach its depth.
GLuint FrameTarget::MakeTextureTarget(GLuint& fbo, glm::ivec2 size, GLint internal, GLenum format, GLenum type) const {
    const GLuint texture = MakeColorTexture(size, internal, format, type);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return texture;
}

void FrameTarget::MakeMultisampled(glm::ivec2 scene) {
    // Runs at most once: the attempt either returns or sets samples_ to 0, and lower sample counts
    // are not tried. The 0 then holds through later resizes until Configure gets different
    // settings.
    while (samples_ > 0) {
        glGenFramebuffers(1, &msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA16F, scene.x, scene.y);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, scene.x, scene.y);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return;
        // Multisampling refused at this size or format: carry on with plain edges.
        glDeleteFramebuffers(1, &msFbo_);
        GLuint rbos[] = {msColor_, msDepth_};
        glDeleteRenderbuffers(2, rbos);
        msFbo_ = msColor_ = msDepth_ = 0;
        samples_ = 0;
    }
}

// The HDR picture the scene ends in (resolved into, or drawn into directly with its own depth).
bool FrameTarget::MakeSceneTarget(glm::ivec2 scene, std::string* error) {
    hdrTexture_ = MakeTextureTarget(hdrFbo_, scene, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
    if (samples_ == 0) {
        // Drawn into directly: no resolve to pay for.
        glGenRenderbuffers(1, &hdrDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, hdrDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, scene.x, scene.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, hdrDepth_);
    }
    return Complete(samples_ > 0 ? "resolve" : "scene", error);
}

// Clears nothing, so colour and depth still hold what was last drawn there.
void FrameTarget::BeginScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? msFbo_ : hdrFbo_);
    glViewport(0, 0, sceneSize_.x, sceneSize_.y);
}

void FrameTarget::Finish(bool toWindow) {
    // Depth, blending and culling could drop or mix the full-screen triangles, and the scissor
    // would crop the resolve as well. None of this is restored; later drawing has to enable what
    // it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, hdrFbo_);
        // Both rectangles are the scene's size because a multisampled blit cannot scale; upscaling
        // waits for ToneMap.
        glBlitFramebuffer(0, 0, sceneSize_.x, sceneSize_.y, 0, 0, sceneSize_.x, sceneSize_.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    if (bloom_) DrawBloom();
    ToneMap(toWindow);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Bright parts at a quarter size (an eighth for one round), blurred across then down.
void FrameTarget::DrawBloom() {
    glViewport(0, 0, bloomSize_.x, bloomSize_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo_[0]);
    GlProgram& bright = bloomRounds_ == 1 ? wideBright_ : bright_;
    bright.Use();
    glUniform1i(bright.Uniform("uSource"), 0);
    // The size of a texel in the source, the full scene, not in the small target drawn into.
    glUniform2f(bright.Uniform("uTexel"), 1.0f / static_cast<float>(sceneSize_.x),
                1.0f / static_cast<float>(sceneSize_.y));
    glBindTexture(GL_TEXTURE_2D, hdrTexture_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    blur_.Use();
    glUniform1i(blur_.Uniform("uSource"), 0);
    // Two rounds, the second twice as wide: a round glow instead of the cross one wide round
    // leaves. One round at half the size spreads as far (spreads add as squares: 1.2 and 2.6
    // quarter texels make 1.43 eighth texels) with taps close enough to stay round.
    const int passes = bloomRounds_ * 2;
    // The two textures swap roles: pass 0 blurs across from [0] to [1], pass 1 down from [1] to
    // [0]. The count is even, so the result always ends in bloomTexture_[0], which ToneMap reads.
    for (int pass = 0; pass < passes; ++pass) {
        const int from = pass % 2;
        glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo_[1 - from]);
        glBindTexture(GL_TEXTURE_2D, bloomTexture_[from]);
        const float reach = passes == 2 ? 1.43f : pass < 2 ? 1.2f : 2.6f;
        // Steps are in texture coordinates: a reach of 1.2 on a 240-pixel-wide target is 1.2 / 240
        // = 0.005.
        const glm::vec2 step = from == 0 ? glm::vec2(reach / static_cast<float>(bloomSize_.x), 0.0f)
                                         : glm::vec2(0.0f, reach / static_cast<float>(bloomSize_.y));
        glUniform2f(blur_.Uniform("uStep"), step.x, step.y);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
}

// Tone mapping at the scene's size; a smaller scene is then upscaled into the finished picture
// by a plain bilinear copy, so the costly pass runs on its pixels only.
void FrameTarget::ToneMap(bool toWindow) {
    const bool upscale = toneFbo_ != 0;
    // Framebuffer 0 is the window's own.
    const GLuint finished = toWindow ? 0 : finalFbo_;
    glViewport(0, 0, upscale ? sceneSize_.x : size_.x, upscale ? sceneSize_.y : size_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, upscale ? toneFbo_ : finished);
    post_.Use();
    glUniform1i(post_.Uniform("uScene"), 0);
    // Harmless in the build without bloom: if the uniform isn't there its location is -1, which GL
    // ignores.
    glUniform1i(post_.Uniform("uBloom"), 1);
    glUniform1f(post_.Uniform("uBloomStrength"), bloomStrength);
    glUniform1f(post_.Uniform("uExposure"), exposure);
    glBindTexture(GL_TEXTURE_2D, hdrTexture_);
    if (bloom_) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, bloomTexture_[0]);
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Unbinds from the unit still active, 1 with bloom and 0 without, before going back to unit 0,
    // where the copy below and the next frame's passes bind.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    if (!upscale) return;
    glViewport(0, 0, size_.x, size_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, finished);
    copy_.Use();
    glUniform1i(copy_.Uniform("uSource"), 0);
    glBindTexture(GL_TEXTURE_2D, toneTexture_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Shows what finalFbo_ holds, so the frame must have ended with Finish(false); after Finish(true)
// this would be an older picture.
void FrameTarget::Present(glm::ivec2 windowPixels, glm::ivec2 origin, glm::ivec2 size) {
    glDisable(GL_SCISSOR_TEST);
    if (size.x <= 0 || size.y <= 0) size = windowPixels;
    // The window is never multisampled, so the picture goes over as a blit (a copy, when the
    // sizes match as they do but for a frame during a resize).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The blit covers only its rectangle. A 1440x1080 picture at x = 240 in a 1920x1080 window
    // leaves 240 pixels on either side that would otherwise keep stale contents.
    if (origin != glm::ivec2(0) || size != windowPixels) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, size_.x, size_.y, origin.x, origin.y, origin.x + size.x, origin.y + size.y,
                      GL_COLOR_BUFFER_BIT, size_ == size ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Like Present, it needs a frame ended with Finish(false). Before a successful Resize the image
// comes back empty.
RgbaImage FrameTarget::ReadPixels() const {
    RgbaImage image;
    if (size_.x <= 0 || size_.y <= 0) return image;
    image.width = size_.x;
    image.height = size_.y;
    image.pixels.resize(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up; pictures are stored top-down.
    const size_t row = static_cast<size_t>(size_.x) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends towards the middle: with 5 rows, 0 and 4, then 1 and 3, while row
    // 2 stays put.
    for (int y = 0; y < size_.y / 2; ++y) {
        uint8_t* a = &image.pixels[static_cast<size_t>(y) * row];
        uint8_t* b = &image.pixels[static_cast<size_t>(size_.y - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return image;
}

}  // namespace bt::gl
