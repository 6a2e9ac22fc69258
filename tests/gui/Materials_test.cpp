// Material names and their looks: every named material has a look and its pictures ship.
#include "engine/render/gl/Materials.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace bt::gl {
namespace {

const std::filesystem::path kPictures = std::filesystem::path(BT_SOURCE_DIR) / "assets" / "pictures";

// An empty name passes, because a look need not have a picture in every slot. Any other name must
// match a regular file, so "coin_edge" needs assets/pictures/coin_edge.svg.
bool Ships(const std::string& picture) {
    return picture.empty() || std::filesystem::is_regular_file(kPictures / (picture + ".svg"));
}

TEST(Materials, EveryTableMaterialIsKnownAndItsPicturesShip) {
    // This list is kept by hand, so a new material goes unchecked until its name is added here.
    // The prize names are appended by the loop below.
    std::vector<std::string> names = {"bed",
                                      "brass",
                                      "glass",
                                      "wood",
                                      "plate",
                                      "tapzone",
                                      "coin_normal",
                                      "coin_bonus",
                                      "coin_wall",
                                      "coin_shower",
                                      "coin_gift",
                                      "coin_xp15",
                                      "coin_xp30",
                                      "coin_xp50",
                                      "coin_giant",
                                      "coin_bonus_giant",
                                      "coin_giantbonus",
                                      "lamp_off",
                                      "lamp_on",
                                      "marquee",
                                      "marquee_sign",
                                      "flash_red",
                                      "flash_gold",
                                      "flash_blue"};
    // Adds 40 names, prize_1_1 to prize_10_4, the same range that PrizeNamesParseOnlyInRange holds
    // the parser to.
    for (int set = 1; set <= 10; ++set)
        for (int piece = 1; piece <= 4; ++piece)
            names.push_back("prize_" + std::to_string(set) + "_" + std::to_string(piece));
    for (const std::string& name : names) {
        // A new look for each name, so a picture set by the previous name cannot carry over into
        // this one's checks.
        MaterialLook look;
        EXPECT_TRUE(FindMaterial(name, &look)) << name;
        EXPECT_TRUE(Ships(look.facePicture)) << name << " face " << look.facePicture;
        EXPECT_TRUE(Ships(look.edgePicture)) << name << " edge " << look.edgePicture;
        EXPECT_TRUE(Ships(look.tilePicture)) << name << " tile " << look.tilePicture;
        // With a start position of 0, rfind can match only at the front, which makes this a prefix
        // test. Coins and prizes need this extra check because Ships accepts an empty face
        // picture.
        if (name.rfind("coin_", 0) == 0 || name.rfind("prize_", 0) == 0) {
            EXPECT_FALSE(look.facePicture.empty()) << name << " has no face picture";
        }
    }
}

TEST(Materials, LooksDifferWhereTheTableNeedsThem) {
    // The results of FindMaterial go unchecked in this test, since the names it uses are all in
    // the list of the test above.
    MaterialLook glass, tap, brass, coin, giant;
    FindMaterial("glass", &glass);
    FindMaterial("tapzone", &tap);
    FindMaterial("brass", &brass);
    FindMaterial("coin_normal", &coin);
    FindMaterial("coin_giant", &giant);
    EXPECT_LT(glass.opacity, 0.5f);
    EXPECT_FALSE(glass.castShadows);
    EXPECT_LT(tap.opacity, 0.5f);
    EXPECT_GT(tap.emissive, 0.0f);
    EXPECT_EQ(brass.metallic, 1.0f);
    EXPECT_EQ(coin.facePicture, "coin_normal");
    EXPECT_EQ(coin.edgePicture, "coin_edge");
    EXPECT_EQ(giant.edgePicture, "coin_edge_silver");  // the platinum rim
    // A lit lamp glows and throws no shadow; an unlit one only catches the light.
    MaterialLook lampOn, lampOff, flash;
    FindMaterial("lamp_on", &lampOn);
    FindMaterial("lamp_off", &lampOff);
    FindMaterial("flash_gold", &flash);
    EXPECT_GT(lampOn.emissive, 0.5f);
    EXPECT_LT(lampOff.emissive, 0.2f);
    EXPECT_FALSE(lampOn.castShadows);
    // Measured against brass rather than a fixed number, so the flash has to outshine plain metal
    // whatever brass itself emits.
    EXPECT_GT(flash.emissive, brass.emissive);
}

TEST(Materials, UnknownNamesAreNeutralGrey) {
    // Near misses: a bare prefix with nothing after it, a piece one past the last (5 of 4), and
    // "Bed", which differs from "bed" only in case.
    for (const char* name : {"mystery", "coin_", "prize_", "prize_1_5", "Bed"}) {
        MaterialLook look;
        // Starts out red, so a lookup that fails without writing the look is caught: red 1 against
        // green 0 is not grey.
        look.color = {1, 0, 0};
        EXPECT_FALSE(FindMaterial(name, &look)) << name;
        EXPECT_EQ(look.color.r, look.color.g) << name;
        EXPECT_EQ(look.color.g, look.color.b) << name;
        EXPECT_TRUE(look.facePicture.empty()) << name;
    }
    MaterialLook plain;
    EXPECT_TRUE(FindMaterial("default", &plain));  // asked for on purpose: grey without a warning
    EXPECT_TRUE(FindMaterial("", &plain));
}

TEST(Materials, PrizeNamesParseOnlyInRange) {
    // The accepted rows are the two corners of the range, and 0, 11 and 5 fall just outside it.
    // The others break the form: a leading zero, a trailing letter, a missing or empty number, a
    // minus sign, another prefix. The zeros in refused rows are fillers that no check reads.
    const struct {
        const char* name;
        bool ok;
        int set, piece;
    } cases[] = {
        {"prize_1_1", true, 1, 1},   {"prize_10_4", true, 10, 4}, {"prize_0_1", false, 0, 0},
        {"prize_11_1", false, 0, 0}, {"prize_1_0", false, 0, 0},  {"prize_1_5", false, 0, 0},
        {"prize_01_1", false, 0, 0}, {"prize_1_1x", false, 0, 0}, {"prize_1", false, 0, 0},
        {"prize__1", false, 0, 0},   {"prize_-1_1", false, 0, 0}, {"coin_1_1", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Zero is outside both ranges, so a parser that returned true without filling these in
        // would fail the comparisons below.
        int set = 0, piece = 0;
        EXPECT_EQ(ParsePrizeMaterial(c.name, &set, &piece), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(set, c.set) << c.name;
            EXPECT_EQ(piece, c.piece) << c.name;
        }
    }
}

}  // namespace
}  // namespace bt::gl
