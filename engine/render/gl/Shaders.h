// GLSL 3.30 sources of the renderer's passes.
#pragma once

#include <string>
#include <string_view>

namespace bt::gl::shaders {

// A source with `defines` ("#define NAME VALUE" lines) put after its #version line.
std::string WithDefines(const char* source, std::string_view defines);

extern const char* const kMeshVertex;    // lit meshes, instanced
extern const char* const kMeshFragment;  // metal, enamel, felt, wood, glass, glow
extern const char* const kShadowVertex;  // depth from the key light, instanced
extern const char* const kShadowFragment;
extern const char* const kSpriteVertex;  // camera-facing particle quads, instanced
extern const char* const kSpriteFragment;
extern const char* const kFullScreenVertex;  // one triangle from gl_VertexID; AT_FAR_PLANE puts it there
extern const char* const kBackdropFragment;  // the cabinet's dark interior behind the table
extern const char* const kBrightFragment;    // bloom: bright parts, downsampled
extern const char* const kBlurFragment;      // bloom: one axis of a Gaussian
extern const char* const kPostFragment;      // tone mapping, bloom, vignette, to sRGB
extern const char* const kCopyFragment;      // presents the finished frame

}  // namespace bt::gl::shaders
