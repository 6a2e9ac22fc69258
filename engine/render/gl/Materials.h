// The looks behind material names: colour, metal, gloss, translucency and pictures. The scene
// only names a material; this table is the one place that says what "brass" or "coin_xp30" is.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace bt::gl {

struct MaterialLook {
    glm::vec3 color{0.5f};    // base colour, sRGB 0..1 (multiplied by the renderer's tint)
    float metallic = 0.0f;    // 0 dielectric, 1 metal
    float roughness = 0.6f;   // 0 mirror, 1 chalk
    float opacity = 1.0f;     // below 1 draws in the translucent pass, back to front
    float emissive = 0.0f;    // self-lit share of the colour (the tap zone's glow)
    float clearcoat = 0.0f;   // a lacquer layer over the base (felt has none, the bed some)
    bool castShadows = true;  // glass and glows do not
    std::string facePicture;  // on coin faces and the top of tiles and planes
    std::string edgePicture;  // around a cylinder's side, repeated edgeRepeats times
    float edgeRepeats = 3.0f;
    std::string tilePicture;  // projected in world space on boxes (wood grain, the bed's felt)
    float tileSize = 8.0f;    // world units per repeat of tilePicture
    float bump = 0.0f;        // relief taken from the face picture's brightness
};

// The look for a name, and whether the name is one of ours. Unknown names get a neutral grey.
// "default" and the empty name are known: the grey is what they ask for.
bool FindMaterial(std::string_view name, MaterialLook* look);

// "prize_<set>_<piece>" with set 1..10 and piece 1..4.
bool ParsePrizeMaterial(std::string_view name, int* set, int* piece);

}  // namespace bt::gl
