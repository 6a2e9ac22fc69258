// The material table. Colours are sRGB as an artist picks them; the renderer linearises them.
#include "engine/render/gl/Materials.h"

#include <array>
#include <charconv>

namespace bt::gl {
namespace {

MaterialLook Coin(std::string_view name, bool platinumEdge) {
    MaterialLook m;
    m.color = {1.0f, 1.0f, 1.0f};  // the face picture carries the colour
    m.metallic = 0.75f;
    m.roughness = 0.32f;
    m.facePicture = std::string(name);
    m.edgePicture = platinumEdge ? "coin_edge_silver" : "coin_edge";
    m.edgeRepeats = 4.0f;
    m.bump = 1.0f;
    return m;
}

// One enamel colour per prize set, for the token's rim (the picture covers the faces).
constexpr std::array<glm::vec3, 10> kPrizeSetColours{{
    {0.80f, 0.16f, 0.24f},  // gems
    {0.90f, 0.42f, 0.12f},  // fruit
    {0.25f, 0.60f, 0.95f},  // weather
    {0.25f, 0.68f, 0.28f},  // garden
    {0.95f, 0.62f, 0.55f},  // sea shells
    {0.35f, 0.25f, 0.75f},  // space
    {0.20f, 0.20f, 0.24f},  // card suits
    {0.70f, 0.20f, 0.62f},  // music
    {0.98f, 0.45f, 0.70f},  // sweets
    {0.55f, 0.36f, 0.18f},  // pirate
}};

bool ParseSmallInt(std::string_view text, int* out) {
    if (text.empty() || text.size() > 2 || text[0] == '0') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParsePrizeMaterial(std::string_view name, int* set, int* piece) {
    constexpr std::string_view prefix = "prize_";
    if (name.substr(0, prefix.size()) != prefix) return false;
    name.remove_prefix(prefix.size());
    const size_t split = name.find('_');
    if (split == std::string_view::npos) return false;
    int s = 0, p = 0;
    if (!ParseSmallInt(name.substr(0, split), &s) || !ParseSmallInt(name.substr(split + 1), &p)) return false;
    if (s < 1 || s > 10 || p < 1 || p > 4) return false;
    *set = s;
    *piece = p;
    return true;
}

bool FindMaterial(std::string_view name, MaterialLook* look) {
    MaterialLook m;
    bool known = true;
    if (name == "bed") {
        // Deep green baize under a glossy lacquer, as on a real pusher's playfield.
        m.color = {1.0f, 1.0f, 1.0f};  // the felt picture carries the colour
        m.roughness = 0.55f;
        m.clearcoat = 0.35f;
        m.tilePicture = "tex_table_bed";
        m.tileSize = 10.0f;
    } else if (name == "brass") {
        m.color = {0.80f, 0.58f, 0.30f};  // aged, not mirror-new
        m.metallic = 1.0f;
        m.roughness = 0.34f;
    } else if (name == "glass") {
        m.color = {0.80f, 0.92f, 1.0f};
        m.roughness = 0.05f;
        m.opacity = 0.18f;
        m.castShadows = false;
    } else if (name == "wood") {
        m.color = {1.0f, 1.0f, 1.0f};
        m.roughness = 0.45f;
        m.clearcoat = 0.5f;
        m.tilePicture = "tex_cabinet_wood";
        m.tileSize = 12.0f;
    } else if (name == "plate") {
        // Polished steel.
        m.color = {0.58f, 0.62f, 0.68f};  // a cool steel beside the warm gold and brass
        m.metallic = 1.0f;
        m.roughness = 0.30f;  // brushed: a soft sheen rather than a mirror of the lamps
    } else if (name == "tapzone") {
        // A faint warm veil over the shelf: it hints where a tap drops a coin, it does not cover it.
        m.color = {1.0f, 0.80f, 0.42f};
        m.opacity = 0.08f;
        m.emissive = 0.22f;
        m.roughness = 0.4f;
        m.castShadows = false;
    } else if (name == "lamp_off") {
        // A board lamp unlit: amber glass over a dark socket, still catching the lights.
        m.color = {0.55f, 0.32f, 0.10f};
        m.roughness = 0.2f;
        m.clearcoat = 0.8f;
        m.emissive = 0.08f;
    } else if (name == "lamp_on") {
        m.color = {1.0f, 0.84f, 0.42f};
        m.roughness = 0.2f;
        m.emissive = 0.7f;
        m.castShadows = false;
    } else if (name == "marquee") {
        // The marquee's beacons: deep red glass, faintly lit from inside.
        m.color = {0.62f, 0.08f, 0.14f};
        m.roughness = 0.2f;
        m.clearcoat = 0.8f;
        m.emissive = 0.15f;
    } else if (name == "marquee_sign") {
        m.color = {0.30f, 0.16f, 0.08f};  // dark wood shows round the logo
        m.roughness = 0.4f;
        m.clearcoat = 0.5f;
        m.facePicture = "start_logo";
        m.emissive = 0.1f;
    } else if (name == "flash_red" || name == "flash_gold" || name == "flash_blue") {
        // The intro's flashes: enamel colours that light up the brass they replace.
        m.color = name == "flash_red"    ? glm::vec3(1.0f, 0.22f, 0.18f)
                  : name == "flash_gold" ? glm::vec3(1.0f, 0.82f, 0.28f)
                                         : glm::vec3(0.30f, 0.62f, 1.0f);
        m.metallic = 0.4f;
        m.roughness = 0.25f;
        m.emissive = 0.75f;
    } else if (name == "coin_giant" || name == "coin_bonus_giant" || name == "coin_giantbonus") {
        // The scene names the giant bonus coin "coin_giantbonus"; both spellings are that coin.
        m = Coin(name == "coin_giant" ? "coin_giant" : "coin_bonus_giant", name == "coin_giant");
    } else if (name == "coin_normal" || name == "coin_bonus" || name == "coin_wall" || name == "coin_shower" ||
               name == "coin_gift" || name == "coin_xp15" || name == "coin_xp30" || name == "coin_xp50") {
        m = Coin(name, false);
    } else if (int set = 0, piece = 0; ParsePrizeMaterial(name, &set, &piece)) {
        m.color = kPrizeSetColours[static_cast<size_t>(set - 1)];
        m.roughness = 0.3f;
        m.clearcoat = 0.6f;
        m.facePicture = std::string(name);
        m.bump = 0.6f;
    } else {
        known = name.empty() || name == "default";
        m.color = {0.55f, 0.55f, 0.55f};
        m.roughness = 0.6f;
    }
    *look = m;
    return known;
}

}  // namespace bt::gl
