// GLSL sources. Lighting is linear HDR; the post pass tone-maps and encodes sRGB. The look aims
// at a warm arcade cabinet: amber hall light, two soft marquee lamps for the metal to reflect,
// lacquered felt and wood, soft shadows from one key light.
#include "engine/render/gl/Shaders.h"

namespace bt::gl::shaders {

// Works on a copy, so one source can be built in several variants. The defines go in as they are:
// they must end with a newline of their own, or the last one swallows the source line that follows
// it.
std::string WithDefines(const char* source, std::string_view defines) {
    std::string text(source);
    // GLSL wants #version ahead of everything but comments and blank space, so the defines cannot
    // simply be put in front. In "#version 330 core" the newline is at index 17 and the defines
    // start at 18.
    const size_t line = text.find('\n');
    // A source without a newline is taken to be one line, and the defines are appended at its end.
    text.insert(line == std::string::npos ? text.size() : line + 1, std::string(defines));
    return text;
}

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aPart;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out vec4 vShadow;
flat out int vPart;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Models are rotation times scale, so the inverse transpose is the model over scale squared:
    // cheaper than inverse() for every vertex of every instance.
    mat3 m = mat3(aModel);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / scale2));
    vWorld = world.xyz;
    vNormal = n;
    vUv = aUv;
    vTint = aTint;
    vPart = int(aPart + 0.5);
    // Looking up the shadow a little off the surface keeps thin discs free of acne.
    vShadow = uLightViewProj * vec4(world.xyz + n * uShadowOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// main samples the pictures that uFlags asks for, then vPart chooses: part 1 takes the face, part
// 0 the edge, and other parts, or those whose own flag is off, the tile if it is set. Shade lights
// the result with the key light, the room and the clear coat. PILE_TAPS and CLEARCOAT have no
// default here, so the source needs both defined through WithDefines. In PileShade, a neighbour
// 0.255 above the point at reach 0.45 adds (0.255 - 0.03) / 0.45 = 0.5 to the occlusion sum, which
// is then averaged over the taps.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in vec4 vShadow;
flat in int vPart;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uColor;
uniform float uMetallic;
uniform float uRoughness;
uniform float uOpacity;
uniform float uEmissive;
uniform float uClearcoat;
uniform float uBump;
uniform float uEdgeRepeats;
uniform float uTileScale;
uniform int uFlags;
uniform sampler2D uFaceTex;
uniform sampler2D uEdgeTex;
uniform sampler2D uTileTex;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform sampler2D uHeightMap;
uniform mat4 uHeightViewProj;
uniform vec2 uHeightUvPerUnit;
uniform float uHeightTop;
uniform float uHeightSpan;
out vec4 oColor;

const float PI = 3.14159265;
const int kFace = 1;
const int kEdge = 2;
const int kTile = 4;
const int kShadows = 8;
const int kHeights = 16;

vec3 Environment(vec3 d, float rough) {
    vec3 below = vec3(0.02, 0.012, 0.008);
    vec3 hall = vec3(0.19, 0.11, 0.055);
    vec3 above = vec3(0.19, 0.165, 0.14);
    vec3 c = d.y >= 0.0 ? mix(hall, above, smoothstep(0.0, 0.9, d.y))
                        : mix(hall, below, smoothstep(0.0, 0.45, -d.y));
    float width = mix(0.003, 0.30, rough * rough);
    float energy = clamp(0.018 / width, 0.12, 5.0);
    // The marquee: a bar of light across the machine, high over the back of the table.
    vec2 yz = normalize(vec2(d.y, d.z) + 1e-5);
    float bar = exp(-(1.0 - dot(yz, normalize(vec2(0.74, 0.67)))) / (width * 0.5))
              * smoothstep(0.75, 0.35, abs(d.x));
    // A round hall lamp behind the player's left shoulder, and a warm window of light overhead.
    float lamp = exp(-(1.0 - dot(d, normalize(vec3(-0.55, 0.72, -0.42)))) / width);
    float top = exp(-(1.0 - dot(d, normalize(vec3(0.25, 0.95, 0.15)))) / (width + 0.02));
    c += (vec3(1.0, 0.95, 0.88) * bar * 2.2 + vec3(1.0, 0.82, 0.58) * (lamp * 1.8 + top * 0.6)) * energy;
    return c;
}

vec3 EnvBrdf(vec3 f0, float rough, float nv) {
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = rough * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * nv)) * r.x + r.y;
    vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
    return f0 * ab.x + ab.y;
}

float DGgx(float nh, float a) {
    float a2 = a * a;
    float f = (nh * a2 - nh) * nh + 1.0;
    return a2 / (PI * f * f);
}

float VSmith(float nv, float nl, float a) {
    float a2 = a * a;
    float gv = nl * sqrt(nv * nv * (1.0 - a2) + a2);
    float gl = nv * sqrt(nl * nl * (1.0 - a2) + a2);
    return 0.5 / (gv + gl + 1e-5);
}

vec3 FSchlick(vec3 f0, float vh) { return f0 + (1.0 - f0) * pow(1.0 - vh, 5.0); }

float Shadow() {
    if ((uFlags & kShadows) == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS >= 4
    // Four bilinear comparisons a texel and a half apart: a soft edge about three texels wide.
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2((i & 1) == 0 ? -0.75 : 0.75, i < 2 ? -0.75 : 0.75) * uShadowTexel;
        sum += texture(uShadowMap, vec3(p.xy + o, p.z));
    }
    return sum * 0.25;
#else
    return texture(uShadowMap, p);  // one bilinear comparison: a texel-wide edge
#endif
}

// How much of the room's light reaches a point among its neighbours, from the table's height
// map: a disc deep in a pile or the floor beside a stack is darker than an open spot.
float PileShade(vec3 n) {
    // Only for what faces up (disc faces, the floor): a wall's side is not under its own top.
    float up = smoothstep(0.35, 0.8, n.y);
    if ((uFlags & kHeights) == 0 || up <= 0.0) return 1.0;
    vec4 c = uHeightViewProj * vec4(vWorld, 1.0);
    vec2 uv = c.xy / c.w * 0.5 + 0.5;
    float occluded = 0.0;
    // Around the point at two reaches (the next disc, and the one after), the taps evenly spread.
    for (int i = 0; i < PILE_TAPS; ++i) {
        float a = float(i) * (6.2832 / float(PILE_TAPS)) + 0.3927;
        float r = (i & 1) == 0 ? 0.45 : 1.1;  // world units
        vec2 at = uv + vec2(cos(a), sin(a)) * r * uHeightUvPerUnit;
        float h = uHeightTop - texture(uHeightMap, at).r * uHeightSpan;
        occluded += clamp((h - vWorld.y - 0.03) / r, 0.0, 1.0);
    }
    return 1.0 - clamp(occluded / float(PILE_TAPS), 0.0, 1.0) * 0.8 * up;
}

// Relief from a height in world units, by screen-space derivatives (no tangents needed). The
// derivatives are taken by the caller in uniform control flow, where they are defined.
vec3 Bump(vec3 n, vec3 dpdx, vec3 dpdy, float dhdx, float dhdy) {
    vec3 r1 = cross(dpdy, n);
    vec3 r2 = cross(n, dpdx);
    float det = dot(dpdx, r1);
    vec3 grad = sign(det) * (dhdx * r1 + dhdy * r2);
    vec3 bumped = abs(det) * n - grad;
    return dot(bumped, bumped) > 1e-20 ? normalize(bumped) : n;
}

// The tiled picture (felt, wood) in world space.
vec3 TileColor(vec3 geomN) {
    vec3 tp = vWorld / uTileScale;
#if TILE_TAPS >= 3
    vec3 w = pow(abs(geomN), vec3(4.0));
    w /= (w.x + w.y + w.z);
    return texture(uTileTex, tp.zy).rgb * w.x + texture(uTileTex, tp.xz).rgb * w.y
         + texture(uTileTex, tp.xy).rgb * w.z;
#else
    // Only the face the surface turns to most (all but the whole weight on flat and gently
    // tilted surfaces). Its gradients come from the position's, smooth where neighbouring
    // pixels pick different faces, so a box's edge keeps its sharp mipmap.
    vec3 an = abs(geomN);
    vec3 gx = dFdx(tp), gy = dFdy(tp);
    vec2 uv = tp.xy, dx = gx.xy, dy = gy.xy;
    if (an.x >= an.y && an.x >= an.z) {
        uv = tp.zy; dx = gx.zy; dy = gy.zy;
    } else if (an.y >= an.z) {
        uv = tp.xz; dx = gx.xz; dy = gy.xz;
    }
    return textureGrad(uTileTex, uv, dx, dy).rgb;
#endif
}

// Gold and silver parts of the artwork are metal; the enamel between them is lacquer. `s` is
// the picture's colour close to its own sRGB values.
void ApplyArtwork(vec4 face, vec3 s, inout vec3 albedo, inout float metallic, inout float rough) {
    float hi = max(s.r, max(s.g, s.b));
    float lo = min(s.r, min(s.g, s.b));
    float gold = step(s.b, s.g) * step(s.g, s.r) * smoothstep(0.50, 0.64, s.g / max(s.r, 1e-3));
    float silver = (1.0 - smoothstep(0.10, 0.22, (hi - lo) / max(hi, 1e-3))) * smoothstep(0.30, 0.55, hi);
    float metal = max(gold, silver) * face.a;
    albedo = mix(albedo, face.rgb * vTint.rgb, face.a);
    // Not quite all metal: a share of plain diffuse keeps the artwork's gold bright where
    // the hall has little to reflect.
    metallic = max(metallic * metal, metal * 0.72);
    rough = mix(0.22, rough, metal);
}

// The key light, the room and the clear coat on the surface; premultiplied.
vec4 Shade(vec3 albedo, float alpha, float metallic, float rough, vec3 n, vec3 geomN) {
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 l = normalize(uLightDir);
    vec3 h = normalize(v + l);
    float nl = max(dot(n, l), 0.0);
    float nv = max(dot(n, v), 1e-4);
    float nh = max(dot(n, h), 0.0);
    float vh = max(dot(v, h), 0.0);
    float a = max(rough * rough, 0.002);
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    vec3 diffuseColor = albedo * (1.0 - metallic);
    float shadow = Shadow();
    float pile = PileShade(geomN);
    // Shadowed and crowded spots lose some of the room's light: piles read as piles.
    float occlusion = mix(0.55, 1.0, shadow) * pile;
    shadow *= mix(0.6, 1.0, pile);

    vec3 lightIn = uLightColor * nl * shadow;
    vec3 diffuse = diffuseColor / PI * lightIn
                 + diffuseColor * mix(vec3(0.10, 0.06, 0.04), vec3(0.42, 0.34, 0.26), n.y * 0.5 + 0.5)
                   * uAmbient * occlusion;
    vec3 specular = DGgx(nh, a) * VSmith(nv, nl, a) * FSchlick(f0, vh) * lightIn
                  + Environment(reflect(-v, n), rough) * EnvBrdf(f0, rough, nv) * occlusion;
    if (CLEARCOAT != 0 && uClearcoat > 0.0) {
        const float ca = 0.05;
        float cnv = max(dot(geomN, v), 1e-4);
        float cnh = max(dot(geomN, h), 0.0);
        float cnl = max(dot(geomN, l), 0.0);
        float fc = (0.04 + 0.96 * pow(1.0 - cnv, 5.0)) * uClearcoat;
        diffuse *= 1.0 - fc;
        specular = specular * (1.0 - fc)
                 + DGgx(cnh, ca) * VSmith(cnv, cnl, ca) * 0.04 * uClearcoat * uLightColor * cnl * shadow
                 + Environment(reflect(-v, geomN), 0.12) * fc * occlusion;
    }
    vec3 glow = albedo * uEmissive;

    // Output is premultiplied (the translucent pass blends ONE, ONE_MINUS_SRC_ALPHA).
    if (uOpacity < 0.999) {
        // Glass: what is behind shows through a little dimmed; its own surface is nearly black
        // but for the reflections, which stay at full strength.
        float fresnel = pow(1.0 - nv, 5.0);
        float cover = clamp(alpha + fresnel * 0.5, 0.0, 1.0);
        return vec4(diffuse * cover * 0.06 + glow * alpha + specular, cover * 0.5);
    } else {
        // An opaque material faded by its tint (a disc vanishing) fades as a whole.
        return vec4(diffuse + specular + glow, 1.0) * alpha;
    }
}

void main() {
    vec3 albedo = uColor * vTint.rgb;
    float alpha = uOpacity * vTint.a;
    float metallic = uMetallic;
    float rough = uRoughness;
    vec3 n = normalize(vNormal);
    vec3 geomN = n;

    // Pictures are sampled under uniform conditions only (the material's flags), never under the
    // per-triangle part: mip selection and bump derivatives need the neighbouring pixels.
    vec4 face = vec4(0.0);
    vec3 s = vec3(0.0);
    vec3 dpdx = vec3(0.0), dpdy = vec3(0.0);
    float dhdx = 0.0, dhdy = 0.0;
    if ((uFlags & kFace) != 0) {
        face = texture(uFaceTex, vUv);
        s = sqrt(face.rgb);  // close to the artwork's own sRGB values
        if (uBump > 0.0) {
            float height = dot(s, vec3(0.3, 0.59, 0.11)) * uBump * 0.02;
            dpdx = dFdx(vWorld);
            dpdy = dFdy(vWorld);
            dhdx = dFdx(height);
            dhdy = dFdy(height);
        }
    }
    vec3 edge = vec3(1.0);
    if ((uFlags & kEdge) != 0) edge = texture(uEdgeTex, vec2(vUv.x * uEdgeRepeats, vUv.y)).rgb;
    vec3 tile = vec3(1.0);
    if ((uFlags & kTile) != 0) tile = TileColor(geomN);

    if (vPart == 1 && (uFlags & kFace) != 0) {
        ApplyArtwork(face, s, albedo, metallic, rough);
        if (uBump > 0.0) n = Bump(n, dpdx, dpdy, dhdx, dhdy);
    } else if (vPart == 0 && (uFlags & kEdge) != 0) {
        albedo *= edge;
        metallic = 0.95;
        rough = rough + 0.06;
    } else if ((uFlags & kTile) != 0) {
        albedo *= tile;
    }

    oColor = Shade(albedo, alpha, metallic, rough, n, geomN);
}
)";

// Reads position and model matrix from the same locations as kMeshVertex, so the same vertex setup
// can feed both. uLightViewProj must hold the same matrix in both programs: the mesh pass compares
// its own light-space depth with what this pass stored.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0); }
)";

// Nothing has to be written by hand, since the rasterized depth is stored without any colour
// output. There is no discard and no tint here, so a half-faded mesh drawn with it casts as dark a
// shadow as a solid one.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Offsetting the centre along the camera's right and up axes keeps the quad facing the viewer. The
// x of aAgePhase runs from 0 to 1 over the particle's life: grow rises until 0.12, holds until
// 0.55 and is back at 0 by 1. At 0.06 grow is 0.5, so the size is 0.35 + 0.65 * 0.5 = 0.675 of the
// full one. The y is a phase in whole turns that keeps neighbours from twinkling together; twinkle
// itself swings between 0.3 and 1.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aAgePhase;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform float uTime;
out vec2 vCorner;
out vec4 vColor;
void main() {
    float t = aAgePhase.x;
    float grow = smoothstep(0.0, 0.12, t) * (1.0 - smoothstep(0.55, 1.0, t));
    float twinkle = 0.65 + 0.35 * sin(uTime * 17.0 + aAgePhase.y * 6.2832);
    float size = aCenterSize.w * (0.35 + 0.65 * grow);
    vec3 p = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * size;
    vCorner = aCorner;
    vColor = vec4(aColor.rgb, aColor.a * grow * twinkle);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Writing alpha 0 makes the sprite purely additive under the ONE, ONE_MINUS_SRC_ALPHA blend: what
// lies behind is kept whole and the light is added. Fading therefore has to scale the colour, as
// the factor vColor.a does. At the centre glow is 2.5 + 1.6 + 0.35 = 4.45, well above 1, so bloom
// can pick it up; at a distance of 1 it is down to about 0.002, so the quad's border does not
// show.
const char* const kSpriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 oColor;
void main() {
    float r = length(vCorner);
    float core = exp(-r * r * 14.0);
    float rays = exp(-abs(vCorner.x * vCorner.y) * 90.0) * max(1.0 - r, 0.0);
    float glow = core * 2.5 + rays * 1.6 + exp(-r * r * 5.0) * 0.35;
    oColor = vec4(mix(vColor.rgb, vec3(1.0), core * 0.6) * glow * vColor.a * 2.0, 0.0);
}
)";

// Vertex ids 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), hence clip corners (-1, -1), (3, -1)
// and (-1, 3). The visible square lies inside that triangle, with vUv running from 0 to 1 across
// it and no diagonal seam. No attributes are read, yet a core profile still needs a vertex array
// bound for the draw. With AT_FAR_PLANE the depth is exactly 1, so the depth test must let equal
// values pass: GL_LESS would reject it against a buffer cleared to 1.
const char* const kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
#ifdef AT_FAR_PLANE
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);  // drawn only where the depth buffer holds nothing
#else
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
#endif
}
)";

// Multiplying x by the aspect measures distance in window heights, so the glow stays round at
// other window shapes. Its centre is above the middle, at 0.78 of the height. In a 16:9 window the
// side edge at that height is 0.5 * 1.78 = 0.89 away, nearly the 0.95 where the dark colour takes
// over. The colours are linear, as kPostFragment expects.
const char* const kBackdropFragment = R"(#version 330 core
in vec2 vUv;
uniform float uAspect;
out vec4 oColor;
void main() {
    vec2 p = vUv - vec2(0.5, 0.78);
    p.x *= uAspect;
    float d = length(p);
    vec3 c = mix(vec3(0.17, 0.085, 0.04), vec3(0.018, 0.01, 0.007), smoothstep(0.0, 0.95, d));
    oColor = vec4(c, 1.0);
}
)";

// uTexel is one texel of the source, which needs linear filtering: each tap lands on the corner
// shared by four pixels and averages them. The average comes before the threshold, so a lone pixel
// of 8 among 16 black ones' places yields 0.5 and is dropped, which keeps tiny sparkles from
// flickering in the bloom. A peak of 1.5 is halfway from 0.8 to 2.2 and keeps half its colour. The
// cap works on each channel separately, after the threshold.
const char* const kBrightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 oColor;
// What of the 4x4 scene pixels around `at` glows: four bilinear taps, the highlights kept, capped.
vec3 Bright(vec2 at) {
    vec3 c = texture(uSource, at + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, at + uTexel * vec2(1.0, -1.0)).rgb
           + texture(uSource, at + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, at + uTexel * vec2(1.0, 1.0)).rgb;
    c *= 0.25;
    float peak = max(c.r, max(c.g, c.b));
    float keep = smoothstep(0.8, 2.2, peak);
    return min(c * keep, vec3(6.0));
}
void main() {
#ifdef WIDE
    // An eighth of the scene a texel: the four quarter-size texels it holds, each capped as at
    // the quarter size, so a small blinding highlight glows no more than there.
    vec3 c = (Bright(vUv + uTexel * vec2(-2.0, -2.0)) + Bright(vUv + uTexel * vec2(2.0, -2.0))
            + Bright(vUv + uTexel * vec2(-2.0, 2.0)) + Bright(vUv + uTexel * vec2(2.0, 2.0))) * 0.25;
#else
    vec3 c = Bright(vUv);  // a quarter of the scene a texel
#endif
    oColor = vec4(c, 1.0);
}
)";

// The centre weight plus twice the other four comes to 1, so blurring keeps the overall
// brightness. Run it once with uStep along x and once along y, the second run reading the first
// one's result: 9 + 9 fetches do the work of 81. Source and target must be different textures, as
// reading the texture being drawn into is undefined.
const char* const kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 oColor;
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(uSource, vUv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(uSource, vUv + uStep * float(i)).rgb * w[i];
        c += texture(uSource, vUv - uStep * float(i)).rgb * w[i];
    }
    oColor = vec4(c, 1.0);
}
)";

const char* const kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomStrength;
uniform float uExposure;
out vec4 oColor;
vec3 Filmic(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
vec3 ToSrgb(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
void main() {
    vec3 c = texture(uScene, vUv).rgb;
#if BLOOM
    c += texture(uBloom, vUv).rgb * uBloomStrength;
#endif
    c = Filmic(c * uExposure);
    vec2 q = vUv - 0.5;
    c *= 1.0 - smoothstep(0.18, 0.75, dot(q, q) * 1.6) * 0.55;
    oColor = vec4(ToSrgb(c), 1.0);
}
)";

// Passes colours through without tone mapping or encoding, so its source must already be encoded,
// as kPostFragment leaves it. Alpha is forced to 1 so that leftover alpha in the source cannot
// make the result translucent.
const char* const kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 oColor;
void main() { oColor = vec4(texture(uSource, vUv).rgb, 1.0); }
)";

}  // namespace bt::gl::shaders
