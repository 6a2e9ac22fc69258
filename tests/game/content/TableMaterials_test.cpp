// The table's materials: every name the scene uses has a look, its pictures ship, the looks
// differ where the table needs them, and only coins are counted as coins.
#include "game/content/TableMaterials.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace bt::game {
namespace {

// These tests pin down what Find on the table from TableMaterials() returns: whether a name is
// known, and the look written into the caller's MaterialLook. Each test builds its own table, so
// nothing carries over between them. Two tests sweep the accepted names and compare chosen looks,
// and two feed in names that must be refused. Picture names are checked against files in the
// source tree, so the tests need the checkout at BT_SOURCE_DIR and not just the built program.
const std::filesystem::path kPictures = std::filesystem::path(BT_SOURCE_DIR) / "assets" / "pictures";

// An empty name passes, because a look may do without a face, edge or tile picture. Otherwise the
// file must lie directly in the pictures folder: "coin_edge" needs coin_edge.svg there.
bool Ships(const std::string& picture) {
    return picture.empty() || std::filesystem::is_regular_file(kPictures / (picture + ".svg"));
}

TEST(TableMaterials, EveryTableMaterialIsKnownAndItsPicturesShip) {
    const MaterialTable table = TableMaterials();
    // 24 fixed names here, and the loops below add 10 sets of 4 prize pieces, so the table must
    // hold exactly 64 entries. A new material has to be added here too.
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
    for (int set = 1; set <= 10; ++set)
        for (int piece = 1; piece <= 4; ++piece)
            names.push_back("prize_" + std::to_string(set) + "_" + std::to_string(piece));
    // The loop below catches a name the table lacks; this catches an entry the list lacks. It
    // works only while the list has no duplicates.
    EXPECT_EQ(table.Size(), names.size()) << "a material no scene names";
    for (const std::string& name : names) {
        MaterialLook look;
        EXPECT_TRUE(table.Find(name, &look)) << name;
        EXPECT_TRUE(Ships(look.facePicture)) << name << " face " << look.facePicture;
        EXPECT_TRUE(Ships(look.edgePicture)) << name << " edge " << look.edgePicture;
        EXPECT_TRUE(Ships(look.tilePicture)) << name << " tile " << look.tilePicture;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        const bool coin = name.rfind("coin_", 0) == 0;
        if (coin || name.rfind("prize_", 0) == 0) {
            EXPECT_FALSE(look.facePicture.empty()) << name << " has no face picture";
        }
        // The overlay's coin count: coins of every kind, no prize tokens, nothing else.
        EXPECT_EQ(look.tag, coin ? kCoinMaterialTag : "") << name;
    }
}

TEST(TableMaterials, LooksDifferWhereTheTableNeedsThem) {
    const MaterialTable table = TableMaterials();
    MaterialLook glass, tap, brass, coin, giant, giantBonus, sceneSpelling;
    table.Find("glass", &glass);
    table.Find("tapzone", &tap);
    table.Find("brass", &brass);
    table.Find("coin_normal", &coin);
    table.Find("coin_giant", &giant);
    table.Find("coin_bonus_giant", &giantBonus);
    table.Find("coin_giantbonus", &sceneSpelling);
    EXPECT_LT(glass.opacity, 0.5f);
    EXPECT_FALSE(glass.castShadows);
    EXPECT_LT(tap.opacity, 0.5f);
    EXPECT_GT(tap.emissive, 0.0f);
    EXPECT_EQ(brass.metallic, 1.0f);
    EXPECT_EQ(coin.facePicture, "coin_normal");
    EXPECT_EQ(coin.edgePicture, "coin_edge");
    EXPECT_EQ(giant.edgePicture, "coin_edge_silver");  // the platinum rim
    // Compares whole looks, so a change made under one of the two names must be made under the
    // other.
    EXPECT_EQ(sceneSpelling, giantBonus) << "the scene's spelling of the giant bonus coin";
    EXPECT_EQ(giantBonus.facePicture, "coin_bonus_giant");
    // A lit lamp glows and throws no shadow; an unlit one only catches the light.
    MaterialLook lampOn, lampOff, flash;
    table.Find("lamp_on", &lampOn);
    table.Find("lamp_off", &lampOff);
    table.Find("flash_gold", &flash);
    EXPECT_GT(lampOn.emissive, 0.5f);
    EXPECT_LT(lampOff.emissive, 0.2f);
    EXPECT_FALSE(lampOn.castShadows);
    // Measured against brass instead of a fixed number, so the flash must outshine the metal
    // whatever glow brass is given.
    EXPECT_GT(flash.emissive, brass.emissive);
}

TEST(TableMaterials, UnknownNamesAreNeutralGrey) {
    const MaterialTable table = TableMaterials();
    // Bare prefixes, a fifth piece and a wrong capital: near misses must not be taken for the name
    // they resemble.
    for (const char* name : {"mystery", "coin_", "prize_", "prize_1_5", "Bed"}) {
        MaterialLook look;
        // Starts out red so that a Find which leaves the look untouched fails: red 1 against green
        // 0 is not grey.
        look.color = {1, 0, 0};
        EXPECT_FALSE(table.Find(name, &look)) << name;
        EXPECT_EQ(look.color.r, look.color.g) << name;
        EXPECT_EQ(look.color.g, look.color.b) << name;
        EXPECT_TRUE(look.facePicture.empty()) << name;
    }
    MaterialLook plain;
    EXPECT_TRUE(table.Find("default", &plain));  // asked for on purpose: grey without a warning
    EXPECT_TRUE(table.Find("", &plain));
}

TEST(TableMaterials, PrizeTokensOnlyInRangeWithTheirSetsEnamel) {
    const MaterialTable table = TableMaterials();
    // Sets run from 1 to 10 and pieces from 1 to 4, written without sign, leading zero or trailing
    // characters. Refused rows carry set 0, which is never read.
    const struct {
        const char* name;
        bool ok;
        int set;
    } cases[] = {
        {"prize_1_1", true, 1},   {"prize_10_4", true, 10}, {"prize_3_2", true, 3},  {"prize_0_1", false, 0},
        {"prize_11_1", false, 0}, {"prize_1_0", false, 0},  {"prize_1_5", false, 0}, {"prize_01_1", false, 0},
        {"prize_1_1x", false, 0}, {"prize_1", false, 0},    {"prize__1", false, 0},  {"prize_-1_1", false, 0},
        {"coin_1_1", false, 0},
    };
    MaterialLook firstSet;
    table.Find("prize_1_2", &firstSet);
    for (const auto& c : cases) {
        MaterialLook look;
        EXPECT_EQ(table.Find(c.name, &look), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(look.facePicture, c.name);
        MaterialLook sameSet;
        // Piece 1 stands for the whole set: prize_3_2 is compared with prize_3_1, and prize_10_4
        // with prize_10_1.
        table.Find("prize_" + std::to_string(c.set) + "_1", &sameSet);
        EXPECT_EQ(look.color, sameSet.color) << c.name << ": a set shares its enamel";
        // Set 1 is left out because it would be compared with its own colour.
        if (c.set != 1) {
            EXPECT_NE(look.color, firstSet.color) << c.name << ": each set its own";
        }
    }
}

}  // namespace
}  // namespace bt::game
