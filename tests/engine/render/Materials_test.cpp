// The material table: looks by exact name, replaced by a later one, and the neutral grey for
// names it does not know (without a complaint for "default" and the empty name).
#include "engine/render/Materials.h"

#include <gtest/gtest.h>

namespace bt {
namespace {

TEST(MaterialTable, FindsLooksByExactNameAndGreyForTheRest) {
    MaterialTable table;
    MaterialLook red;
    red.color = {1, 0, 0};
    red.tag = "paint";
    table.Add("red", red);
    MaterialLook look;
    ASSERT_TRUE(table.Find("red", &look));
    EXPECT_EQ(look, red);

    MaterialLook darker = red;
    darker.color = {0.5f, 0, 0};
    table.Add("red", darker);
    EXPECT_EQ(table.Size(), 1u);
    table.Find("red", &look);
    EXPECT_EQ(look.color, glm::vec3(0.5f, 0, 0)) << "the later look replaces the first";

    for (const char* name : {"Red", "red ", "blue"}) {
        look = red;
        EXPECT_FALSE(table.Find(name, &look)) << name;
        EXPECT_EQ(look.color, glm::vec3(0.55f)) << name;
        EXPECT_TRUE(look.tag.empty()) << name;
    }
    EXPECT_TRUE(table.Find("default", &look));
    EXPECT_EQ(look.color, glm::vec3(0.55f));
    EXPECT_TRUE(table.Find("", &look));
}

TEST(MaterialTable, TablesCompareByTheirLooks) {
    MaterialTable a, b;
    EXPECT_EQ(a, b);
    a.Add("x", MaterialLook{});
    EXPECT_NE(a, b);
    b.Add("x", MaterialLook{});
    EXPECT_EQ(a, b);
    MaterialLook glossy;
    glossy.roughness = 0.1f;
    b.Add("x", glossy);
    EXPECT_NE(a, b) << "a renderer given b must drop what it drew from a";
}

}  // namespace
}  // namespace bt
