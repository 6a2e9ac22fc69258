// The material table. Colours are sRGB as an artist picks them; the renderer linearises them.
#include "game/content/TableMaterials.h"

#include <array>
#include <string>
#include <utility>

namespace bt::game {
namespace {

MaterialLook Coin(const std::string& picture, bool platinumEdge) {
    MaterialLook m;
    m.color = {1.0f, 1.0f, 1.0f};  // the face picture carries the colour
    m.metallic = 0.75f;
    m.roughness = 0.32f;
    m.facePicture = picture;
    m.edgePicture = platinumEdge ? "coin_edge_silver" : "coin_edge";
    m.edgeRepeats = 4.0f;
    m.bump = 1.0f;
    m.tag = kCoinMaterialTag;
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

// The cabinet: felt bed, brass, glass, wood, the plate and the tap veil.
void AddCabinet(MaterialTable& table) {
    MaterialLook bed;
    // Deep green baize under a glossy lacquer, as on a real pusher's playfield.
    bed.color = {1.0f, 1.0f, 1.0f};  // the felt picture carries the colour
    bed.roughness = 0.55f;
    bed.clearcoat = 0.35f;
    bed.tilePicture = "tex_table_bed";
    bed.tileSize = 10.0f;
    table.Add("bed", bed);

    MaterialLook brass;
    brass.color = {0.80f, 0.58f, 0.30f};  // aged, not mirror-new
    brass.metallic = 1.0f;
    brass.roughness = 0.34f;
    table.Add("brass", brass);

    MaterialLook glass;
    glass.color = {0.80f, 0.92f, 1.0f};
    glass.roughness = 0.05f;
    glass.opacity = 0.18f;
    glass.castShadows = false;
    table.Add("glass", glass);

    MaterialLook wood;
    wood.color = {1.0f, 1.0f, 1.0f};
    wood.roughness = 0.45f;
    wood.clearcoat = 0.5f;
    wood.tilePicture = "tex_cabinet_wood";
    wood.tileSize = 12.0f;
    table.Add("wood", wood);

    MaterialLook plate;
    // Polished steel.
    plate.color = {0.58f, 0.62f, 0.68f};  // a cool steel beside the warm gold and brass
    plate.metallic = 1.0f;
    plate.roughness = 0.30f;  // brushed: a soft sheen rather than a mirror of the lamps
    table.Add("plate", plate);

    MaterialLook tapzone;
    // A faint warm veil over the shelf: it hints where a tap drops a coin, it does not cover it.
    tapzone.color = {1.0f, 0.80f, 0.42f};
    tapzone.opacity = 0.08f;
    tapzone.emissive = 0.22f;
    tapzone.roughness = 0.4f;
    tapzone.castShadows = false;
    table.Add("tapzone", tapzone);
}

// What lights up: the board lamps, the marquee and the intro's flashes.
void AddLights(MaterialTable& table) {
    MaterialLook lampOff;
    // A board lamp unlit: amber glass over a dark socket, still catching the lights.
    lampOff.color = {0.55f, 0.32f, 0.10f};
    lampOff.roughness = 0.2f;
    lampOff.clearcoat = 0.8f;
    lampOff.emissive = 0.08f;
    table.Add("lamp_off", lampOff);

    MaterialLook lampOn;
    lampOn.color = {1.0f, 0.84f, 0.42f};
    lampOn.roughness = 0.2f;
    lampOn.emissive = 0.7f;
    lampOn.castShadows = false;
    table.Add("lamp_on", lampOn);

    MaterialLook marquee;
    // The marquee's beacons: deep red glass, faintly lit from inside.
    marquee.color = {0.62f, 0.08f, 0.14f};
    marquee.roughness = 0.2f;
    marquee.clearcoat = 0.8f;
    marquee.emissive = 0.15f;
    table.Add("marquee", marquee);

    MaterialLook sign;
    sign.color = {0.30f, 0.16f, 0.08f};  // dark wood shows round the logo
    sign.roughness = 0.4f;
    sign.clearcoat = 0.5f;
    sign.facePicture = "start_logo";
    sign.emissive = 0.1f;
    table.Add("marquee_sign", sign);

    // The intro's flashes: enamel colours that light up the brass they replace.
    const std::pair<const char*, glm::vec3> flashes[] = {{"flash_red", {1.0f, 0.22f, 0.18f}},
                                                         {"flash_gold", {1.0f, 0.82f, 0.28f}},
                                                         {"flash_blue", {0.30f, 0.62f, 1.0f}}};
    for (const auto& [name, colour] : flashes) {
        MaterialLook flash;
        flash.color = colour;
        flash.metallic = 0.4f;
        flash.roughness = 0.25f;
        flash.emissive = 0.75f;
        table.Add(name, flash);
    }
}

void AddCoinsAndPrizes(MaterialTable& table) {
    for (const char* name :
         {"coin_normal", "coin_bonus", "coin_wall", "coin_shower", "coin_gift", "coin_xp15", "coin_xp30", "coin_xp50"})
        table.Add(name, Coin(name, false));
    table.Add("coin_giant", Coin("coin_giant", true));  // the platinum rim
    table.Add("coin_bonus_giant", Coin("coin_bonus_giant", false));
    // The scene names the giant bonus coin "coin_giantbonus"; both spellings are that coin.
    table.Add("coin_giantbonus", Coin("coin_bonus_giant", false));

    // "prize_<set>_<piece>", set 1..10 and piece 1..4: the set's enamel, the piece's picture.
    for (int set = 1; set <= 10; ++set)
        for (int piece = 1; piece <= 4; ++piece) {
            const std::string name = "prize_" + std::to_string(set) + "_" + std::to_string(piece);
            MaterialLook m;
            m.color = kPrizeSetColours[static_cast<size_t>(set - 1)];
            m.roughness = 0.3f;
            m.clearcoat = 0.6f;
            m.facePicture = name;
            m.bump = 0.6f;
            table.Add(name, m);
        }
}

}  // namespace

MaterialTable TableMaterials() {
    MaterialTable table;
    AddCabinet(table);
    AddLights(table);
    AddCoinsAndPrizes(table);
    return table;
}

}  // namespace bt::game
