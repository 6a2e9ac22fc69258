// The 3D pass on the sample table: what lands where, what hides, what it costs in draw calls.
#include "engine/render/gl/Renderer3D.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/gl/SampleScene.h"
#include "gui/support/GuiFixture.h"

namespace bt::test {
namespace {

class Renderer3DTest : public GuiTest {};

TEST_F(Renderer3DTest, SampleTableShowsFeltAndGoldWhereTheyLie) {
    BareScene s;
    const gl::SampleTable table = gl::BuildSampleTable(s.scene);
    s.Frames(3);
    const gl::RgbaImage image = Shoot(s.scene);
    Keep(image, "sample_table");

    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 7) {
            const glm::u8vec4 c = image.At(x, y);
            colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        }
    EXPECT_GT(colours.size(), 200u) << "the picture is nearly flat";

    const glm::u8vec4 coin = PixelAt(image, s.scene, table.probeCoinTop);
    EXPECT_TRUE(LooksGold(coin)) << Describe(coin);
    const glm::u8vec4 felt = PixelAt(image, s.scene, table.bareBed);
    EXPECT_TRUE(LooksFelt(felt)) << Describe(felt);
    EXPECT_GE(lastStats.coins, 200);
}

}  // namespace
}  // namespace bt::test
