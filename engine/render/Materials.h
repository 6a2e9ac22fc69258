// Material names and the looks behind them. The scene only names a material; the game registers
// its table of looks with the app (App::SetMaterials), and the renderer draws each name as the
// table says. Colours are sRGB as an artist picks them; the renderer linearises them.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace bt {

struct MaterialLook {
    glm::vec3 color{0.5f};    // base colour, sRGB 0..1 (multiplied by the renderer's tint)
    float metallic = 0.0f;    // 0 dielectric, 1 metal
    float roughness = 0.6f;   // 0 mirror, 1 chalk
    float opacity = 1.0f;     // below 1 draws in the translucent pass, back to front
    float emissive = 0.0f;    // self-lit share of the colour (a glow)
    float clearcoat = 0.0f;   // a lacquer layer over the base
    bool castShadows = true;  // glass and glows do not
    std::string facePicture;  // on a cylinder's faces and the top of tiles and planes
    std::string edgePicture;  // around a cylinder's side, repeated edgeRepeats times
    float edgeRepeats = 3.0f;
    std::string tilePicture;  // projected in world space on boxes (wood grain, felt)
    float tileSize = 8.0f;    // world units per repeat of tilePicture
    float bump = 0.0f;        // relief taken from the face picture's brightness
    std::string tag;          // instances drawn with it are counted under this name (RenderStats)

    bool operator==(const MaterialLook&) const = default;
};

class MaterialTable {
public:
    // Adds the look for a name, or replaces the one it had.
    void Add(std::string name, MaterialLook look);
    // The look for a name, and whether the table knows the name. Unknown names get a neutral
    // grey; "default" and the empty name are known: the grey is what they ask for.
    bool Find(std::string_view name, MaterialLook* look) const;
    size_t Size() const { return looks_.size(); }

    bool operator==(const MaterialTable&) const = default;

private:
    std::map<std::string, MaterialLook, std::less<>> looks_;
};

}  // namespace bt
