// Offscreen targets, bloom and tone mapping.
#include "engine/render/gl/FrameTarget.h"

#include <algorithm>
#include <cstring>

#include "engine/render/gl/Shaders.h"

namespace bt::gl {

FrameTarget::~FrameTarget() {
    Release();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool FrameTarget::Init(int samples, std::string* error) {
    std::string e;
    if (!bright_.Build(shaders::kFullScreenVertex, shaders::kBrightFragment, &e) ||
        !blur_.Build(shaders::kFullScreenVertex, shaders::kBlurFragment, &e) ||
        !post_.Build(shaders::kFullScreenVertex, shaders::kPostFragment, &e) ||
        !copy_.Build(shaders::kFullScreenVertex, shaders::kCopyFragment, &e)) {
        if (error) *error = "post shaders: " + e;
        return false;
    }
    glGenVertexArrays(1, &emptyVao_);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(samples, 0, maxSamples);
    return true;
}

void FrameTarget::Release() {
    GLuint fbos[] = {msFbo_, hdrFbo_, bloomFbo_[0], bloomFbo_[1], finalFbo_};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    GLuint rbos[] = {msColor_, msDepth_};
    for (GLuint r : rbos)
        if (r) glDeleteRenderbuffers(1, &r);
    GLuint textures[] = {hdrTexture_, bloomTexture_[0], bloomTexture_[1], finalTexture_};
    for (GLuint t : textures)
        if (t) glDeleteTextures(1, &t);
    msFbo_ = msColor_ = msDepth_ = hdrFbo_ = hdrTexture_ = finalFbo_ = finalTexture_ = 0;
    bloomFbo_[0] = bloomFbo_[1] = bloomTexture_[0] = bloomTexture_[1] = 0;
    size_ = {0, 0};
}

GLuint FrameTarget::MakeColorTexture(glm::ivec2 size, GLint internal, GLenum format, GLenum type) const {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, size.x, size.y, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

bool FrameTarget::Resize(glm::ivec2 size, std::string* error) {
    if (size == size_) return true;
    Release();
    if (size.x <= 0 || size.y <= 0) return true;
    auto complete = [&](const char* what) {
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
        if (error) *error = std::string("framebuffer incomplete: ") + what;
        return false;
    };
    for (;;) {
        glGenFramebuffers(1, &msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA16F, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
        if (samples_ == 0) return complete("scene");
        // Multisampling refused at this size or format: carry on with plain edges.
        glDeleteFramebuffers(1, &msFbo_);
        GLuint rbos[] = {msColor_, msDepth_};
        glDeleteRenderbuffers(2, rbos);
        samples_ = 0;
    }

    hdrTexture_ = MakeColorTexture(size, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
    glGenFramebuffers(1, &hdrFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, hdrFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, hdrTexture_, 0);
    if (!complete("resolve")) return false;

    bloomSize_ = glm::max(size / 4, glm::ivec2(1));
    for (int i = 0; i < 2; ++i) {
        bloomTexture_[i] = MakeColorTexture(bloomSize_, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
        glGenFramebuffers(1, &bloomFbo_[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloomTexture_[i], 0);
        if (!complete("bloom")) return false;
    }

    finalTexture_ = MakeColorTexture(size, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    glGenFramebuffers(1, &finalFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, finalTexture_, 0);
    if (!complete("final")) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    size_ = size;
    return true;
}

void FrameTarget::BeginScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glViewport(0, 0, size_.x, size_.y);
}

void FrameTarget::Finish() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, hdrFbo_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);

    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    // Bloom: bright parts at a quarter size, blurred across then down.
    glViewport(0, 0, bloomSize_.x, bloomSize_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo_[0]);
    bright_.Use();
    glUniform1i(bright_.Uniform("uSource"), 0);
    glUniform2f(bright_.Uniform("uTexel"), 1.0f / static_cast<float>(size_.x), 1.0f / static_cast<float>(size_.y));
    glBindTexture(GL_TEXTURE_2D, hdrTexture_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    blur_.Use();
    glUniform1i(blur_.Uniform("uSource"), 0);
    // Two rounds, the second twice as wide: a round glow instead of the cross one round leaves.
    for (int pass = 0; pass < 4; ++pass) {
        const int from = pass % 2;
        glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo_[1 - from]);
        glBindTexture(GL_TEXTURE_2D, bloomTexture_[from]);
        const float reach = pass < 2 ? 1.2f : 2.6f;
        const glm::vec2 step = from == 0 ? glm::vec2(reach / static_cast<float>(bloomSize_.x), 0.0f)
                                         : glm::vec2(0.0f, reach / static_cast<float>(bloomSize_.y));
        glUniform2f(blur_.Uniform("uStep"), step.x, step.y);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    glViewport(0, 0, size_.x, size_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
    post_.Use();
    glUniform1i(post_.Uniform("uScene"), 0);
    glUniform1i(post_.Uniform("uBloom"), 1);
    glUniform1f(post_.Uniform("uBloomStrength"), bloomStrength);
    glUniform1f(post_.Uniform("uExposure"), exposure);
    glBindTexture(GL_TEXTURE_2D, hdrTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomTexture_[0]);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

void FrameTarget::Present(glm::ivec2 windowPixels) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowPixels.x, windowPixels.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // A textured triangle rather than a blit: the window's framebuffer may be multisampled.
    copy_.Use();
    glUniform1i(copy_.Uniform("uSource"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, finalTexture_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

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
